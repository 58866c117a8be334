/*
 * Displaces a transform at random while a countdown runs, then puts it back. Update drives it: the
 * first frame of a shake stores the origin through OnEnable, every shaking frame calls Place with
 * a fresh offset, and the first frame after the countdown calls Place with none. OnEnable and
 * Place make the same RectTransform distinction, so origin and offset stay in the same
 * coordinates.
 */
#include "game/toolkit/props/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/services/VibratorManager.h"

namespace game {
namespace {

// Draws points from a cube of side 2 until one lies inside the unit ball, which keeps the spread
// even. About 52% of draws pass, so two tries are typical.
engine::Vector3 InsideUnitSphere() {
  for (;;) {
    const engine::Vector3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                            engine::Random::Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace

engine::Transform& CameraShake::Target() const {
  engine::GameObject* t = camTransform.Get();
  return t ? t->GetTransform() : GetTransform();
}

// A UI element shakes by its anchored position, so a layout of its parent still places it.
void CameraShake::OnEnable() {
  engine::Transform& t = Target();
  if (auto* rt = dynamic_cast<engine::RectTransform*>(&t))
    _origin = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f};
  else
    _origin = t.LocalPosition();
}

// Offsets are added to _origin, not to the current position, so they do not pile up from frame to
// frame.
void CameraShake::Place(engine::Vector3 offset) {
  engine::Transform& t = Target();
  if (auto* rt = dynamic_cast<engine::RectTransform*>(&t))
    rt->anchoredPosition = {_origin.x + offset.x, _origin.y + offset.y};
  else
    t.SetLocalPosition(_origin + offset);
}

void CameraShake::Update() {
  // A hidden gate also halts the countdown: `shake` keeps its remainder and goes on once the gate
  // is shown.
  if (engine::GameObject* gate = go.Get(); gate && !gate->ActiveInHierarchy()) return;
  if (shake > 0.0f) {
    if (!_shaking) OnEnable();  // from where it stands now
    _shaking = true;
    VibratorManager::Trigger(GetEngine(), 2);
    Place(InsideUnitSphere() * shakeAmount);
    // With decreaseFactor 2, a `shake` of 1 lasts about half a second.
    shake -= GetTime().DeltaTime() * decreaseFactor;
  } else {
    shake = 0.0f;
    // Back once, at the end: outside a shake the transform is free to move.
    if (_shaking) Place({});
    _shaking = false;
  }
}

void CameraShake::Register(engine::TypeBuilder<CameraShake>& t) {
  t.Field("camTransform", &CameraShake::camTransform)
      .Field("go", &CameraShake::go)
      .Field("shake", &CameraShake::shake)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .Field("decreaseFactor", &CameraShake::decreaseFactor);
  t.Method("Shake", &CameraShake::Shake);
}

}  // namespace game
