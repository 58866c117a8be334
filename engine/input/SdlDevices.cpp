/*
 * Implements tilt, battery, haptics and microphone access on SDL, with fallbacks for missing
 * devices. The accelerometer, haptics and microphone classes start their SDL subsystem in the
 * constructor and quit it in the destructor only if the start succeeded. Recorded samples flow
 * from SDL's callback, or from Advance in the stepped microphone, into a ring buffer, and GetData
 * copies them out while recording is on. That buffer has to be given a length by Reset before
 * writes or reads have any effect.
 */
#include "engine/input/SdlDevices.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "selection";
    case HapticKind::LightImpact: return "light impact";
    case HapticKind::MediumImpact: return "medium impact";
    case HapticKind::HeavyImpact: return "heavy impact";
    case HapticKind::Success: return "success";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
  }
  return "unknown";
}

namespace detail {

// [SECTION] Recording buffer

void RecordingBuffer::Reset(int length) {
  std::lock_guard lock(_mutex);
  // At least one sample, so the modulo arithmetic in the other methods has a non-zero divisor
  // after a reset.
  _data.assign(static_cast<size_t>(std::max(length, 1)), 0.0f);
  _position = 0;
}

int RecordingBuffer::Length() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_data.size());
}

int RecordingBuffer::Position() const {
  std::lock_guard lock(_mutex);
  return _position;
}

void RecordingBuffer::Write(const float* samples, int count) {
  std::lock_guard lock(_mutex);
  const int n = static_cast<int>(_data.size());
  if (n == 0) return;
  for (int i = 0; i < count; ++i) {
    // Null samples are written as silence, and the position still advances.
    _data[static_cast<size_t>(_position)] = samples ? samples[i] : 0.0f;
    _position = (_position + 1) % n;
  }
}

void RecordingBuffer::Overlay(const float* samples, int count) {
  std::lock_guard lock(_mutex);
  const int n = static_cast<int>(_data.size());
  if (n == 0) return;
  count = std::min(count, n);
  // Steps back from the position, wrapping. With n = 10, position 2 and count 5, (-3 % 10 + 10) %
  // 10 gives 7, so slots 7, 8, 9, 0 and 1 are replaced. Adding n is needed because % keeps the
  // sign of a negative left side.
  int at = ((_position - count) % n + n) % n;
  for (int i = 0; i < count; ++i) {
    _data[static_cast<size_t>(at)] = samples[i];
    at = (at + 1) % n;
  }
}

bool RecordingBuffer::Read(std::vector<float>& out, int offset) const {
  std::lock_guard lock(_mutex);
  const int n = static_cast<int>(_data.size());
  if (n == 0) return false;
  // A negative or too large offset wraps: with n = 10, both -3 and 17 start at slot 7. An `out`
  // longer than the buffer gets the samples repeated.
  int at = ((offset % n) + n) % n;
  for (float& s : out) {
    s = _data[static_cast<size_t>(at)];
    at = (at + 1) % n;
  }
  return true;
}

// [SECTION] Accelerometer

SdlAccelerometer::SdlAccelerometer() {
  _initialised = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  if (!_initialised) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    // The first accelerometer that opens is used; one that fails to open is passed over and the
    // search goes on.
    _sensor = SDL_SensorOpen(i);
    if (_sensor) {
      Log::Info(std::string("Accelerometer: ") + (SDL_SensorGetName(_sensor) ? SDL_SensorGetName(_sensor) : "sensor"));
      break;
    }
  }
}

SdlAccelerometer::~SdlAccelerometer() {
  if (_sensor) SDL_SensorClose(_sensor);
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

Vector3 SdlAccelerometer::Read() {
  // With no sensor, or when a read fails, the result is 1 g straight down, as for a device held
  // upright and still.
  if (!_sensor) return {0.0f, -1.0f, 0.0f};
  SDL_SensorUpdate();
  float v[3] = {0, 0, 0};
  if (SDL_SensorGetData(_sensor, v, 3) != 0) return {0.0f, -1.0f, 0.0f};
  // SDL reports the reaction to gravity (+y when upright) in m/s²; we report gravity in g.
  return {-v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY, -v[2] / SDL_STANDARD_GRAVITY};
}

// [SECTION] Battery

bool SdlBattery::IsCharging() {
  const SDL_PowerState s = SDL_GetPowerInfo(nullptr, nullptr);
  // A full battery on external power counts as charging too.
  return s == SDL_POWERSTATE_CHARGING || s == SDL_POWERSTATE_CHARGED;
}

int SdlBattery::Percent() {
  // SDL reports -1 when the charge cannot be determined, so callers must expect it as well as 0 to
  // 100.
  int pct = -1;
  SDL_GetPowerInfo(nullptr, &pct);
  return pct;
}

// [SECTION] Haptics

SdlHaptics::SdlHaptics() {
  _initialised = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (!_initialised || SDL_NumHaptics() <= 0) return;
  _haptic = SDL_HapticOpen(0);
  // A device that cannot rumble is closed again, so Available() is true only when Play can use it.
  if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
    SDL_HapticClose(_haptic);
    _haptic = nullptr;
  }
}

SdlHaptics::~SdlHaptics() {
  if (_haptic) SDL_HapticClose(_haptic);
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(HapticKind kind) {
  if (!_haptic) {
    Log::Info(std::string("Haptic: ") + HapticKindName(kind) + " (no haptic device)");
    return;
  }
  struct Pattern {
    float strength;
    Uint32 ms;
  };
  static const Pattern patterns[] = {{0.2f, 10},  {0.35f, 20}, {0.6f, 30}, {1.0f, 45},
                                     {0.5f, 60},  {0.7f, 80},  {0.9f, 120}};
  // The kind's numeric value is the index, so the table must stay in the order of the enum. The
  // clamp keeps a value outside 0 to 6 within the table.
  const Pattern p = patterns[std::clamp(static_cast<int>(kind), 0, 6)];
  SDL_HapticRumblePlay(_haptic, p.strength, p.ms);
}

// [SECTION] Microphone (SDL capture)

SdlMicrophone::SdlMicrophone() { _initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SdlMicrophone::~SdlMicrophone() {
  // The callback writes to _buffer through `this`, so the device must be closed before the members
  // are destroyed.
  End();
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlMicrophone::Devices() {
  std::vector<std::string> out;
  if (!_initialised) return out;
  const int n = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < n; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 1)) out.emplace_back(name);
  return out;
}

void SdlMicrophone::Callback(void* self, Uint8* stream, int bytes) {
  auto* mic = static_cast<SdlMicrophone*>(self);
  // SDL passes a length in bytes: 4096 bytes are 1024 float samples.
  mic->_buffer.Write(reinterpret_cast<const float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

bool SdlMicrophone::Start(const std::string& device, int seconds, int frequency) {
  // A recording in progress is left as it is, even if another device, length or frequency is asked
  // for.
  if (_device) return true;
  auto devices = Devices();
  if (devices.empty()) return false;
  const std::string name = device.empty() ? devices.front() : device;
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlMicrophone::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Sized before the device runs, so the first callback finds a buffer ready. It holds seconds *
  // frequency samples, then wraps.
  _buffer.Reset(seconds * frequency);
  // No allowed changes: SDL converts to exactly 44.1 kHz mono float for us.
  _device = SDL_OpenAudioDevice(name.c_str(), 1, &want, &have, 0);
  if (!_device) {
    Log::Warning("Microphone \"" + name + "\" cannot be opened: " + SDL_GetError());
    return false;
  }
  // SDL opens audio devices paused; capture starts with this call.
  SDL_PauseAudioDevice(_device, 0);
  Log::Info("Microphone: recording from \"" + name + "\"");
  return true;
}

void SdlMicrophone::End() {
  if (!_device) return;
  SDL_CloseAudioDevice(_device);  // waits for the callback to finish
  _device = 0;
}

bool SdlMicrophone::GetData(std::vector<float>& out, int offset) const {
  return _device && _buffer.Read(out, offset);
}

// [SECTION] Stepped stand-in

bool SteppedMicrophone::Start(const std::string& device, int seconds, int frequency) {
  if (!device.empty() && device != kDeviceName) return false;
  if (_recording) return true;
  _frequency = frequency;
  _buffer.Reset(seconds * frequency);
  _carry = 0.0;
  _recording = true;
  return true;
}

bool SteppedMicrophone::GetData(std::vector<float>& out, int offset) const {
  return _recording && _buffer.Read(out, offset);
}

void SteppedMicrophone::Advance(double seconds) {
  if (!_recording || seconds <= 0.0) return;
  // Whole samples are written and the fraction is kept for the next call, so short frames do not
  // lose time. At 44100 Hz, a 0.016 s step gives 705.6: 705 samples now and 0.6 carried, then
  // 706.2 on the next step, which writes 706.
  _carry += seconds * _frequency;
  const int n = static_cast<int>(_carry);
  _carry -= n;
  if (n <= 0) return;
  _silence.assign(static_cast<size_t>(n), 0.0f);
  _buffer.Write(_silence.data(), n);
}

}  // namespace detail
}  // namespace engine
