/*
 * Judges the drop of a dragged figure and runs the shared recovery after a wrong move. The
 * position read in Awake is the target of both the slide back and Rest, so it must be stored
 * before either runs.
 */
#include "game/levels/MovingFigureLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void MovingFigureLevel::Awake() {
  if (engine::RectTransform* figure = bagRect.Get()) startBagPos = figure->anchoredPosition;
}

void MovingFigureLevel::onDragEnd() {
  engine::RectTransform* figure = bagRect.Get();
  engine::RectTransform* goal = tar.Get();
  if (!figure || !goal || passed) return;
  if (engine::Vector2::Distance(figure->anchoredPosition, goal->anchoredPosition) < kGoalDistance)
    return ShowOk();
  engine::tween::AnchorPos(*figure, startBagPos, kBackSeconds);
}

void MovingFigureLevel::OnClickWrong(const engine::Gesture& gesture) {
  if (reset || passed) return;
  engine::GameObject* element = gesture.PickedUIElement();
  if (!element) return;
  ShowWrong(element->GetTransform().Position());
}

engine::Vector3 MovingFigureLevel::WrongPosition() const {
  const engine::GameObject* mark = Wrong.Get();
  return mark ? mark->GetTransform().Position() : engine::Vector3{};
}

void MovingFigureLevel::ShowWrong(engine::Vector3 position) {
  // Rest is virtual, so the callback also resets the flags of the derived level.
  PopAndRestore(Wrong, position, [this] { Rest(); });
}

void MovingFigureLevel::Rest() {
  if (engine::RectTransform* figure = bagRect.Get()) {
    // The slide started by onDragEnd must end first, or it would go on writing over the position
    // set below.
    engine::tween::Kill(engine::ObjectHandle(figure));
    figure->anchoredPosition = startBagPos;
  }
}

}  // namespace game
