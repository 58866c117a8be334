/*
 * Patrols a figure from side to side until it is held, and then watches the phone's tilt. _isMove
 * splits the work: Update runs while it is true, LateUpdate while it is false.
 */
#include "game/levels/Level048M.h"

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceSensors.h"
#include "engine/tween/Tweens.h"

namespace game {

void Level048M::Update() {
  engine::RectTransform* figure = bagRect.Get();
  if (!figure || passed || !_isMove) return;
  const float step = kSpeed * GetTime().DeltaTime();
  if (_isOrder) {
    figure->anchoredPosition.x += step;
    // The direction flips after the edge is crossed, so the figure overshoots by up to one step:
    // with steps of 4 it goes from 168 to 172, then back.
    if (figure->anchoredPosition.x > kTurn) _isOrder = false;
  } else {
    figure->anchoredPosition.x -= step;
    if (figure->anchoredPosition.x < -kTurn) _isOrder = true;
  }
}

void Level048M::LateUpdate() {
  if (passed) return;
  engine::RectTransform* goal = tar.Get();
  if (!goal || _isMove) return;
  if (engine::DeviceSensors::Of(GetEngine()).Acceleration().y <= kTilt) return;
  // One tween a frame while it holds; the first to complete decides.
  engine::tween::AnchorPosY(*goal, kGoalY, 1.0f)->OnComplete(Guarded([this] { ShowOk(); }));
}

// Patrol restarts to the right, even under a finger still down; a new press is needed to hold the
// figure.
void Level048M::Rest() {
  MovingFigureLevel::Rest();
  _isFall = false;
  _isOrder = _isMove = true;
}

void Level048M::Register(engine::TypeBuilder<Level048M>& t) {
  RegisterFrame(t);
  t.Field("_isOrder", &Level048M::_isOrder).Field("_isMove", &Level048M::_isMove);
  t.Method("onPointerDown", &Level048M::onPointerDown).Method("onPointerUp", &Level048M::onPointerUp);
}

}  // namespace game
