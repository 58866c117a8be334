/*
 * Drives one material float through repeated sweeps. Awake finds or adds the Material, OnEnable
 * rewinds the sweep, and Update advances _timer and publishes it. Without an Image the handle
 * stays empty and Update does nothing; stopFlowLight is final, as no method clears _isStop.
 */
#include "game/toolkit/props/FlowLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/Material.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void FlowLight::Awake() {
  if (!GetGameObject().GetComponent<engine::Image>()) {
    ReportSetupOnce(*this, _reported, "there is no Image to light");
    return;
  }
  engine::Material* m = GetGameObject().GetComponent<engine::Material>();
  if (!m) m = GetGameObject().AddComponent<engine::Material>();
  _material = m;
}

void FlowLight::OnEnable() {
  _timer = 0.0f;
  _speed = init_speed;
}

void FlowLight::Update() {
  if (_isStop || !_material) return;
  const float dt = GetTime().DeltaTime();
  if (_isPause) {
    _pauseTimer -= dt;
    if (_pauseTimer <= 0.0f) _isPause = false;
  } else {
    // The speed grows before it is used: at the defaults a first step of 0.1 s raises _speed to
    // 1.05 and _timer to 0.105.
    _speed += dt * speedUp;
    _timer += dt * _speed;
    if (_timer > 1.0f) {
      // The overshoot past 1 is dropped, so the rest period publishes 0 throughout.
      _timer = 0.0f;
      _speed = init_speed;
      _isPause = true;
      _pauseTimer = pauseDur;
    }
  }
  Publish();
}

void FlowLight::stopFlowLight() {
  _isStop = true;
  _timer = 0.0f;
  Publish();
}

void FlowLight::Publish() {
  if (engine::Material* m = _material.Get()) m->SetFloat(kMoveTime, _timer);
}

void FlowLight::Register(engine::TypeBuilder<FlowLight>& t) {
  t.Field("init_speed", &FlowLight::init_speed)
      .Field("speedUp", &FlowLight::speedUp)
      .Field("pauseDur", &FlowLight::pauseDur);
  t.Method("stopFlowLight", &FlowLight::stopFlowLight);
}

}  // namespace game
