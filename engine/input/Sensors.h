#pragma once
// The phone's sensors and actuators behind small interfaces, so that an Android build can put
// its own in place of the desktop ones (DeviceSensors::Set...). Main thread only, except where
// a method says otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Acceleration in units of g in the device's axes: x towards the right edge of the screen,
// y towards its top edge, z out of the screen towards the viewer; gravity points to the
// ground, so a phone lying face up reads about (0, 0, -1) and one held upright (0, -1, 0).
class Accelerometer {
 public:
  virtual ~Accelerometer() = default;
  virtual bool Available() const = 0;
  virtual Vector3 Read() = 0;
};

class Battery {
 public:
  virtual ~Battery() = default;
  // Plugged in (charging or full on the charger).
  virtual bool IsCharging() = 0;
  // 0..100, or -1 when unknown.
  virtual int Percent() = 0;
};

// Recording into a looping buffer, in the shape the game's microphone level reads: a
// position (samples written so far, modulo the buffer) and sample reads that wrap.
class Microphone {
 public:
  static constexpr int kDefaultFrequency = 44100;
  static constexpr int kDefaultSeconds = 10;

  virtual ~Microphone() = default;
  // Capture device names; empty when there is none (a normal case).
  virtual std::vector<std::string> Devices() = 0;
  // Starts recording from `device` ("" = the first) into a buffer of `seconds` × `frequency`
  // mono samples that wraps around. False (and not recording) when there is no device.
  virtual bool Start(const std::string& device, int seconds, int frequency) = 0;
  virtual void End() = 0;
  virtual bool IsRecording() const = 0;
  // The next sample index to be written, 0 .. BufferLength()-1.
  virtual int Position() const = 0;
  virtual int BufferLength() const = 0;
  // Copies out.size() samples starting at `offset` (wrapping round the buffer end); samples
  // are -1..1. False when not recording.
  virtual bool GetData(std::vector<float>& out, int offset) const = 0;
};

// VibratorManager's kinds.
enum class HapticKind : int {
  Selection = 0,
  LightImpact = 1,
  MediumImpact = 2,
  HeavyImpact = 3,
  Success = 4,
  Warning = 5,
  Failure = 6,
};
const char* HapticKindName(HapticKind kind);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual bool Available() const = 0;
  virtual void Play(HapticKind kind) = 0;
};

}  // namespace engine
