#pragma once
// The device's sensors for game code: acceleration, the charger, the microphone, haptics. One
// per Engine, created on first use; readings are taken once per frame in the input-events
// phase, so every component sees the same values within a frame.
//
// On a desktop each phone-only input has a substitute key (DesktopInput.h lists them for the
// F1 overlay); the readings they produce are exactly what a phone would report:
//   1 / 2 / 3      lying flat face up (0, 0, -1) / upright (0, -1, 0) / upside down (0, 1, 0)
//   4 / 5          tilted onto the left edge (-1, 0, 0) / the right edge (1, 0, 0)
//   0              back to the real sensor (or upright when there is none)
//   K (hold)       shaking: ±4.5 g along x, alternating every frame, on top of the pose
//   C              plug / unplug the charger
//   M (hold)       a loud sound into the microphone (a 440 Hz tone at 0.6 of full scale)
// Without a capture device the microphone is a stand-in that records silence in stepped time,
// so positions advance and wrap as on a phone and M has something to speak into; with
// substitutes off and no device, nothing records (a normal case: the level stays 0).

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Sensors.h"

namespace engine {

class DeviceSensors : public Subsystem {
 public:
  static constexpr int kHookOrder = -40;  // after the keyboard and the gestures
  static constexpr float kShakeG = 4.5f;
  static constexpr float kLoudAmplitude = 0.6f;

  enum class Pose { Device, FaceUp, Upright, UpsideDown, LeftEdgeDown, RightEdgeDown };

  explicit DeviceSensors(Engine& engine, bool desktopSubstitutes = true);
  ~DeviceSensors() override;
  static DeviceSensors& Of(Engine& engine);

  // In g, device axes (see Sensors.h); this frame's reading.
  Vector3 Acceleration() const { return _acceleration; }
  bool IsCharging();
  int BatteryPercent();
  // The recording device: the platform's, or the stand-in described above.
  Microphone& GetMicrophone();
  // Plays the haptic, or logs its kind when the device has none.
  void Vibrate(HapticKind kind);

  // Platform implementations (an Android build, or tests) replace the SDL ones.
  void SetAccelerometer(std::unique_ptr<Accelerometer> a) { _accelerometer = std::move(a); }
  void SetBattery(std::unique_ptr<Battery> b) { _battery = std::move(b); }
  void SetMicrophone(std::unique_ptr<Microphone> m) { _microphone = std::move(m); }
  void SetHaptics(std::unique_ptr<Haptics> h) { _haptics = std::move(h); }

  // Substitute state; the keys above set it, tests and tools may too.
  bool DesktopSubstitutes() const { return _substitutes; }
  void SetPose(Pose pose) { _pose = pose; }
  Pose GetPose() const { return _pose; }
  // Shaking at ±strengthG along x, alternating every frame (the K key shakes at kShakeG).
  void SetShaking(bool shaking, float strengthG = kShakeG) {
    _forcedShake = shaking;
    _shakeStrength = strengthG;
  }
  void SetChargerPlugged(bool plugged) {
    _chargerOverride = true;
    _chargerPlugged = plugged;
  }
  // A tone of `amplitude` (0..1 of full scale) into the microphone (the M key: kLoudAmplitude).
  void SetLoudMicrophone(bool loud, float amplitude = kLoudAmplitude) {
    _forcedLoud = loud;
    _loudAmplitude = amplitude;
  }

 private:
  void Update();
  Vector3 PoseVector() const;

  Engine& _engine;
  HookId _hook;
  bool _substitutes;
  std::unique_ptr<Accelerometer> _accelerometer;
  std::unique_ptr<Battery> _battery;
  std::unique_ptr<Microphone> _microphone;
  std::unique_ptr<Haptics> _haptics;
  Vector3 _acceleration{0.0f, -1.0f, 0.0f};
  Pose _pose = Pose::Device;
  bool _forcedShake = false;
  float _shakeStrength = kShakeG;
  bool _shakeSign = false;
  bool _chargerOverride = false;
  bool _chargerPlugged = false;
  bool _forcedLoud = false;
  float _loudAmplitude = kLoudAmplitude;
  double _tonePhase = 0.0;
  std::vector<float> _tone;
};

}  // namespace engine
