/*
 * Taps arrive through a button listener and drags through the drag interface, and both share the
 * `_isMoved` latch. Whichever comes first takes the latch, and Slide then raises the event for the
 * direction and starts the tween.
 */
#include "game/toolkit/PinDrag.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void PinDrag::Awake() {
  engine::Button* button = GetGameObject().GetComponent<engine::Button>();
  if (!button) button = GetGameObject().AddComponent<engine::Button>();
  // The listener holds a handle, not a raw pointer, so a click after the pin is gone does nothing.
  engine::Handle<PinDrag> self(this);
  button->onClick.AddListener([self] {
    if (PinDrag* p = self.Get()) p->onClick();
  });
}

void PinDrag::onClick() {
  if (_isMoved) return;
  _isMoved = true;
  Slide(curPinDir);
}

void PinDrag::_drag(const engine::PointerEventData& data) {
  if (_isMoved) return;
  // Latched before the direction is known, so only the first drag delta is judged, however small
  // it is.
  _isMoved = true;
  // Pointer deltas run y down; the pin's directions are as the player sees them.
  const float dx = data.delta.x;
  const float dy = -data.delta.y;
  PinDir dir;
  // The larger axis wins and a tie counts as vertical. A delta of (3, -10) gives dx 3 and dy 10,
  // so Up; a zero delta falls through to Down.
  if (std::fabs(dx) > std::fabs(dy))
    dir = dx > 0.0f ? PinDir::Right : PinDir::Left;
  else
    dir = dy > 0.0f ? PinDir::Up : PinDir::Down;
  // A drag never yields RightUp, so a pin set to that direction cannot match.
  if (dir == curPinDir) Slide(dir);
}

void PinDrag::Slide(PinDir dir) {
  engine::RectTransform* rt = GetGameObject().GetRectTransform();
  // Taken before the event is raised, so a listener that moves the pin does not shift the target.
  // From y 200 with a distance of 1600, Up ends at 1800. Without a RectTransform the event is
  // still raised but nothing slides.
  const engine::Vector2 at = rt ? rt->anchoredPosition : engine::Vector2{};
  switch (dir) {
    case PinDir::Up:
      upDrag.Invoke();
      if (rt) engine::tween::AnchorPosY(*rt, at.y + pinMoveDis, pinMoveDur);
      break;
    case PinDir::Down:
      downDrag.Invoke();
      if (rt) engine::tween::AnchorPosY(*rt, at.y - pinMoveDis, pinMoveDur);
      break;
    case PinDir::Right:
      rightDrag.Invoke();
      if (rt) engine::tween::AnchorPosX(*rt, at.x + pinMoveDis, pinMoveDur);
      break;
    case PinDir::Left:
      leftDrag.Invoke();
      if (rt) engine::tween::AnchorPosX(*rt, at.x - pinMoveDis, pinMoveDur);
      break;
    case PinDir::RightUp:
      break;
  }
}

void PinDrag::Register(engine::TypeBuilder<PinDrag>& t) {
  t.Field("curPinDir", &PinDrag::curPinDir)
      .Field("pinMoveDis", &PinDrag::pinMoveDis)
      .Field("pinMoveDur", &PinDrag::pinMoveDur)
      .Field("rightDrag", &PinDrag::rightDrag)
      .Field("leftDrag", &PinDrag::leftDrag)
      .Field("upDrag", &PinDrag::upDrag)
      .Field("downDrag", &PinDrag::downDrag);
  t.Method("onClick", &PinDrag::onClick);
}

}  // namespace game
