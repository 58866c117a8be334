/*
 * Flips through child objects as walking frames, driven by the A and D keys. Update turns the keys
 * into a facing and advances that side's index on a timer; Show then makes the scene match. Each
 * side keeps its own index, so it resumes at the frame where it last stopped.
 */
#include "game/toolkit/props/ControlCharaMove.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/TypeBuilder.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void ControlCharaMove::Start() {
  if (!leftTran || !rightTran) {
    ReportSetupOnce(*this, _reported, !leftTran ? "leftTran is not set" : "rightTran is not set");
    return;
  }
  Show();
}

void ControlCharaMove::Update() {
  if (!leftTran || !rightTran) return;
  const engine::Keyboard& keys = engine::Keyboard::Of(GetEngine());
  const bool left = keys.IsHeld(SDLK_a), right = keys.IsHeld(SDLK_d);
  const bool wasMoving = _moving;
  _moving = left || right;
  // A wins when both keys are held, since D turns the character only without A.
  if (left) _facingRight = false;
  if (right && !left) _facingRight = true;
  if (!_moving) {
    // Releasing the keys drops the partial interval, so the next frame change waits a full
    // delayTime.
    _timer = 0.0f;
    if (wasMoving) Show();
    return;
  }
  _timer += GetTime().DeltaTime();
  if (_timer >= delayTime) {
    // The remainder is kept: with delayTime 0.2 and the timer at 0.23, 0.03 carries over. One
    // update advances one frame at most.
    _timer -= delayTime;
    engine::GameObject* set = _facingRight ? rightTran.Get() : leftTran.Get();
    const int n = static_cast<int>(set->Children().size());
    int& index = _facingRight ? _rightIndex : _leftIndex;
    // The check avoids a modulo by zero for an empty set; with three children the index runs 0, 1,
    // 2, 0.
    if (n > 0) index = (index + 1) % n;
  }
  Show();
}

void ControlCharaMove::Show() {
  engine::GameObject* shown = _facingRight ? rightTran.Get() : leftTran.Get();
  engine::GameObject* hidden = _facingRight ? leftTran.Get() : rightTran.Get();
  if (hidden && hidden->ActiveSelf()) hidden->SetActive(false);
  if (!shown) return;
  if (!shown->ActiveSelf()) shown->SetActive(true);
  const int index = _facingRight ? _rightIndex : _leftIndex;
  const auto& frames = shown->Children();
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i]->ActiveSelf() != (static_cast<int>(i) == index))
      frames[i]->SetActive(static_cast<int>(i) == index);
}

void ControlCharaMove::Register(engine::TypeBuilder<ControlCharaMove>& t) {
  t.Field("leftTran", &ControlCharaMove::leftTran)
      .Field("rightTran", &ControlCharaMove::rightTran)
      .Field("delayTime", &ControlCharaMove::delayTime);
}

}  // namespace game
