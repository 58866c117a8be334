/*
 * Builds one endless tween sequence on the object's own transform and keeps it in _sequence so
 * that it can be killed later. Starting always stops first, so a restart replaces the running
 * wiggle and begins from zero rotation and unit scale.
 */
#include "game/toolkit/props/ShakeButton.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace game {

void ShakeButton::Start() {
  if (isEnableAutoShake) StartShake();
}

void ShakeButton::Update() {
  const engine::Keyboard& keys = engine::Keyboard::Of(GetEngine());
  if (keys.WasPressed(SDLK_s)) StopShake();
  if (keys.WasPressed(SDLK_r)) StartShake();
}

// The sequence loops without end and its tweens act on this transform, so it must be killed before
// the object goes.
void ShakeButton::OnDestroy() {
  StopShake();
}

bool ShakeButton::IsShaking() const {
  return _sequence && _sequence->IsActive();
}

void ShakeButton::StartShake() {
  StopShake();
  engine::Transform& t = GetTransform();
  using engine::Ease;
  auto s = engine::tween::NewSequence(GetEngine());
  s->Append(engine::tween::Scale(t, scaleTo, 0.3f)->SetEase(Ease::Linear));
  s->Append(engine::tween::LocalRotate(t, -rotAng, rotDur / 2)->SetEase(Ease::Linear));
  // The half swing above ends at -rotAng. With rotAng 7 the five full swings go to 7, -7, 7, -7
  // and 7, and a half swing then returns to 0.
  float to = rotAng;
  for (int i = 0; i < 5; ++i, to = -to)
    s->Append(engine::tween::LocalRotate(t, to, rotDur)->SetEase(Ease::Linear));
  s->Append(engine::tween::LocalRotate(t, 0.0f, rotDur / 2)->SetEase(Ease::Linear));
  s->Append(engine::tween::Scale(t, 1.0f, 0.1f)->SetEase(Ease::Linear));
  s->AppendInterval(1.0f);
  // LoopDuration() adds up these same times, so change both together.
  s->SetLoops(-1);
  _sequence = s;
}

void ShakeButton::StopShake() {
  if (_sequence) _sequence->Kill();
  _sequence.reset();
  GetTransform().SetLocalRotation(0.0f);
  GetTransform().SetLocalScale(engine::Vector3::One());
}

void ShakeButton::Register(engine::TypeBuilder<ShakeButton>& t) {
  t.Field("rotAng", &ShakeButton::rotAng)
      .Field("rotDur", &ShakeButton::rotDur)
      .Field("scaleTo", &ShakeButton::scaleTo)
      .Field("isEnableAutoShake", &ShakeButton::isEnableAutoShake);
  t.Method("StartShake", &ShakeButton::StartShake).Method("StopShake", &ShakeButton::StopShake);
}

}  // namespace game
