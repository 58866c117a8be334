/*
 * Walks a figure while a direction flag is held and turns walking off an edge, or jumping, into a
 * wrong move. The button handlers merely set flags; Update does the moving and calls Fall past an
 * edge.
 */
#include "game/levels/Level047M.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace game {

void Level047M::Update() {
  engine::RectTransform* figure = bagRect.Get();
  if (!figure || passed) return;
  // Scaled by frame time: a 0.02 s frame moves 4 units.
  const float step = kSpeed * GetTime().DeltaTime();
  if (_isRDown) {
    if (_isFall) return;
    figure->anchoredPosition.x += step;
    if (figure->anchoredPosition.x > kRightEdge) Fall(kFallRight);
  }
  // _isFall is tested again because the right branch may have just started a fall. With both
  // buttons held the two steps cancel out.
  if (_isLDown && !_isFall) {
    figure->anchoredPosition.x -= step;
    if (figure->anchoredPosition.x < kLeftEdge) Fall(kFallLeft);
  }
}

void Level047M::Fall(engine::Vector2 to) {
  // Set before the tween so that Update neither moves the figure nor starts another fall.
  _isFall = true;
  engine::tween::AnchorPos(*bagRect.Get(), to, 1.0f)->OnComplete(Guarded([this] {
    ShowWrong(WrongPosition());
  }));
}

void Level047M::onJumpBtnClk() {
  engine::RectTransform* figure = bagRect.Get();
  if (!figure || passed) return;
  engine::tween::JumpAnchorPos(*figure, kJumpTo, 500.0f, 1, 1.0f)->OnComplete(Guarded([this] {
    ShowWrong(WrongPosition());
  }));
}

// Clearing the held flags keeps the figure still until a button is pressed anew.
void Level047M::Rest() {
  MovingFigureLevel::Rest();
  _isFall = _isRDown = _isLDown = false;
}

void Level047M::Register(engine::TypeBuilder<Level047M>& t) {
  RegisterFrame(t);
  t.Field("_isRDown", &Level047M::_isRDown).Field("_isLDown", &Level047M::_isLDown);
  t.Method("onRBtnDown", &Level047M::onRBtnDown)
      .Method("onRBtnUp", &Level047M::onRBtnUp)
      .Method("onLBtnDown", &Level047M::onLBtnDown)
      .Method("onLBtnUp", &Level047M::onLBtnUp)
      .Method("onJumpBtnClk", &Level047M::onJumpBtnClk);
}

}  // namespace game
