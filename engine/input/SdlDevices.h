#pragma once
// Desktop implementations of the sensor interfaces on SDL (folder-internal: other code asks
// DeviceSensors). The microphone's audio callback runs on SDL's audio thread and writes the
// recording buffer under its lock; everything else is main-thread.

#include <SDL2/SDL.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/input/Sensors.h"

namespace engine::detail {

// A looping mono sample buffer with a write position, shared by the capture thread (Write)
// and the main thread (reads, Overlay).
class RecordingBuffer {
 public:
  void Reset(int length);
  int Length() const;
  int Position() const;
  // Appends at the position and advances it, wrapping.
  void Write(const float* samples, int count);
  // Replaces the `count` samples just behind the position (the newest ones) without moving it.
  void Overlay(const float* samples, int count);
  bool Read(std::vector<float>& out, int offset) const;

 private:
  mutable std::mutex _mutex;
  std::vector<float> _data;
  int _position = 0;
};

class SdlAccelerometer : public Accelerometer {
 public:
  SdlAccelerometer();
  ~SdlAccelerometer() override;
  bool Available() const override { return _sensor != nullptr; }
  Vector3 Read() override;

 private:
  SDL_Sensor* _sensor = nullptr;
  bool _initialised = false;
};

class SdlBattery : public Battery {
 public:
  bool IsCharging() override;
  int Percent() override;
};

class SdlHaptics : public Haptics {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  bool Available() const override { return _haptic != nullptr; }
  void Play(HapticKind kind) override;

 private:
  SDL_Haptic* _haptic = nullptr;
  bool _initialised = false;
};

// Capture from an SDL recording device.
class SdlMicrophone : public Microphone {
 public:
  SdlMicrophone();
  ~SdlMicrophone() override;
  std::vector<std::string> Devices() override;
  bool Start(const std::string& device, int seconds, int frequency) override;
  void End() override;
  bool IsRecording() const override { return _device != 0; }
  int Position() const override { return _buffer.Position(); }
  int BufferLength() const override { return _buffer.Length(); }
  bool GetData(std::vector<float>& out, int offset) const override;
  RecordingBuffer& Buffer() { return _buffer; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  SDL_AudioDeviceID _device = 0;
  RecordingBuffer _buffer;
  bool _initialised = false;
};

// A stand-in recording device for machines without one: it records silence in stepped time
// (DeviceSensors advances it once per frame), so the loud-microphone key has a buffer to
// speak into and positions move exactly as on a phone.
class SteppedMicrophone : public Microphone {
 public:
  static constexpr const char* kDeviceName = "Desktop microphone substitute";
  std::vector<std::string> Devices() override { return {kDeviceName}; }
  bool Start(const std::string& device, int seconds, int frequency) override;
  void End() override { _recording = false; }
  bool IsRecording() const override { return _recording; }
  int Position() const override { return _buffer.Position(); }
  int BufferLength() const override { return _buffer.Length(); }
  bool GetData(std::vector<float>& out, int offset) const override;
  // Records `seconds` more of silence (plus the carried-over fraction of a sample).
  void Advance(double seconds);
  RecordingBuffer& Buffer() { return _buffer; }
  int Frequency() const { return _frequency; }

 private:
  RecordingBuffer _buffer;
  bool _recording = false;
  int _frequency = kDefaultFrequency;
  double _carry = 0.0;
  std::vector<float> _silence;
};

}  // namespace engine::detail
