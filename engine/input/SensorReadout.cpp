/*
 * Feeds the device sensors into a text label once per frame and into the world's gravity once per
 * fixed step, fetching the sensors afresh in each call.
 */
#include "engine/input/SensorReadout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/DeviceSensors.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace engine {

void SensorReadoutLabel::Awake() {
  Microphone& mic = DeviceSensors::Of(GetEngine()).GetMicrophone();
  if (!mic.IsRecording()) mic.Start("", Microphone::kDefaultSeconds, Microphone::kDefaultFrequency);
}

void SensorReadoutLabel::Update() {
  DeviceSensors& sensors = DeviceSensors::Of(GetEngine());
  Microphone& mic = sensors.GetMicrophone();
  _level = 0.0f;
  const int p = mic.Position();
  // Requiring p to exceed the window keeps the offset below at 0 or more: with p = 1000 and 128
  // samples it is 871, so 871 to 998 are read. Just after the buffer wraps, p is small and the
  // level reads 0.
  if (mic.IsRecording() && p > sampleWindow) {
    std::vector<float> samples(static_cast<size_t>(sampleWindow));
    if (mic.GetData(samples, p - sampleWindow - 1))
      for (float s : samples) _level = std::max(_level, s * s);
  }
  const Vector3 a = sensors.Acceleration();
  char buf[200];
  std::snprintf(buf, sizeof buf, "acceleration (%+.2f, %+.2f, %+.2f) g   %s   mic %.3f", a.x, a.y, a.z,
                sensors.IsCharging() ? "charging" : "on battery", _level);
  if (auto* text = GetGameObject().GetComponent<Text>()) text->text = buf;
}

void SensorReadoutLabel::Register(TypeBuilder<SensorReadoutLabel>& t) {
  t.Field("sampleWindow", &SensorReadoutLabel::sampleWindow);
}

void AccelerometerGravity::FixedUpdate() {
  const Vector3 a = DeviceSensors::Of(GetEngine()).Acceleration();
  Vector2 dir{a.x, a.y};
  // Lying flat leaves no direction in the screen's plane: keep the last one.
  if (dir.SqrMagnitude() < 0.01f) dir = _applied;
  // Without _first, a device that starts at exactly (0, -1) would match the initial _applied and
  // its gravity would not be set.
  if (!_first && Vector2::Approximately(dir, _applied, 1e-3f)) return;
  _first = false;
  _applied = dir;
  // dir is not normalised: (0, -0.5) at 9.81 gives (0, -4.905).
  PhysicsWorld::Of(GetEngine()).SetGravity(dir * strength);
}

void AccelerometerGravity::Register(TypeBuilder<AccelerometerGravity>& t) {
  t.Field("strength", &AccelerometerGravity::strength);
}

}  // namespace engine
