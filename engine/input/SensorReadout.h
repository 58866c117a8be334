#pragma once
// Debugging aids for the device sensors, used by the sandbox:
//   SensorReadoutLabel   writes acceleration, charger state and microphone level (the loudest
//                        squared sample of the last 128, as the game reads it) into the Text
//                        on its object every frame; it starts the microphone when it wakes.
//   AccelerometerGravity points the physics world's gravity along the device's tilt (x and y
//                        of the acceleration, scaled to `strength` units/s² per g), so tilting
//                        the phone (or pressing the tilt keys) pours things around.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

class SensorReadoutLabel : public Component {
 public:
  int sampleWindow = 128;
  float Level() const { return _level; }
  std::string TypeName() const override { return "SensorReadoutLabel"; }
  static void Register(TypeBuilder<SensorReadoutLabel>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _level = 0.0f;
};

class AccelerometerGravity : public Component {
 public:
  float strength = 9.81f;
  std::string TypeName() const override { return "AccelerometerGravity"; }
  static void Register(TypeBuilder<AccelerometerGravity>& t);

 protected:
  void FixedUpdate() override;

 private:
  Vector2 _applied{0.0f, -1.0f};
  bool _first = true;
};

}  // namespace engine
