#pragma once
// Shakes a transform (the camera, or any element: camTransform, by default its own) for
// `shake` seconds of countdown: every frame it sits at its starting local position plus a
// random point of the unit sphere times shakeAmount, with a medium haptic, and the countdown
// falls by the frame time times decreaseFactor. Then it goes back to where it started. While
// the gate object `go` is set and hidden nothing happens. Shake(seconds) starts a shake from
// an event.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CameraShake : public engine::Component {
 public:
  engine::Handle<engine::GameObject> camTransform;
  engine::Handle<engine::GameObject> go;
  float shake = 0.0f;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.0f;

  void Shake(float seconds) { shake = seconds; }

  std::string TypeName() const override { return "CameraShake"; }
  static void Register(engine::TypeBuilder<CameraShake>& t);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Transform& Target() const;
  void Place(engine::Vector3 offset);
  engine::Vector3 _origin;
  bool _shaking = false;
};

}  // namespace game
