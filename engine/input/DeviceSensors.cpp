#include "engine/input/DeviceSensors.h"

#include <SDL2/SDL_keycode.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TextKeys.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Keyboard.h"
#include "engine/input/SdlDevices.h"

namespace engine {

const std::vector<DesktopSubstitute>& DesktopSubstitutes() {
  static const std::vector<DesktopSubstitute> list = {
      {"F1", "show or hide this help", "Help.F1", ""},
      {"Ctrl+click", "hold a finger down there (Ctrl+click it again to lift it)", "Help.CtrlClick", "Help.CtrlClick.Keys"},
      {"Mouse wheel", "pinch over the pointer (up spreads, down pinches)", "Help.Wheel", "Help.Wheel.Keys"},
      {"1", "phone lying flat, face up", "Help.Flat", ""},
      {"2", "phone held upright", "Help.Upright", ""},
      {"3", "phone upside down", "Help.UpsideDown", ""},
      {"4 / 5", "phone tilted onto its left / right edge", "Help.Tilt", ""},
      {"0", "back to the real accelerometer", "Help.RealSensor", ""},
      {"K (hold)", "shake the phone", "Help.Shake", "Help.Shake.Keys"},
      {"C", "plug or unplug the charger", "Help.Charger", ""},
      {"M (hold)", "a loud sound into the microphone", "Help.Loud", "Help.Loud.Keys"},
      {"T", "a level's shake or upside-down phone, or its numbered hint", "Help.LevelKey", "Help.LevelKey.Keys"},
      {"I (hold)", "a loud microphone for the swim ring", "Help.SwimRing", "Help.SwimRing.Keys"},
  };
  return list;
}

// "F1" has no key for its name and shows as it is; "K (hold)" is looked up through
// "Help.Shake.Keys".
std::string LocalizedKeys(const DesktopSubstitute& s) {
  return s.keysKey.empty() ? s.keys : ResolveTextKey(s.keysKey);
}

std::string LocalizedStandsFor(const DesktopSubstitute& s) { return ResolveTextKey(s.standsForKey); }

std::string DesktopHelpText() {
  std::string out;
  for (const auto& s : DesktopSubstitutes()) out += s.keys + "  " + s.standsFor + "\n";
  return out;
}

DeviceSensors::DeviceSensors(Engine& engine, bool desktopSubstitutes)
    : _engine(engine), _substitutes(desktopSubstitutes) {
  Keyboard::Of(engine);
  _hook = engine.AddHook(FramePhase::InputEvents, [this](Engine&) { Update(); }, kHookOrder);
}

// The hook captures `this`, so it must not outlive the object.
DeviceSensors::~DeviceSensors() { _engine.RemoveHook(_hook); }

DeviceSensors& DeviceSensors::Of(Engine& engine) {
  if (auto* s = engine.GetSubsystem<DeviceSensors>()) return *s;
  return engine.AddSubsystem<DeviceSensors>(engine);
}

// Simulated poses are unit vectors along the axis that points down, so upright is y = -1.
// Pose::Device reads the real accelerometer, opened here on first need, and falls back to upright
// when none is available.
Vector3 DeviceSensors::PoseVector() const {
  switch (_pose) {
    case Pose::FaceUp: return {0.0f, 0.0f, -1.0f};
    case Pose::Upright: return {0.0f, -1.0f, 0.0f};
    case Pose::UpsideDown: return {0.0f, 1.0f, 0.0f};
    case Pose::LeftEdgeDown: return {-1.0f, 0.0f, 0.0f};
    case Pose::RightEdgeDown: return {1.0f, 0.0f, 0.0f};
    case Pose::Device: break;
  }
  if (!_accelerometer) {
    auto* self = const_cast<DeviceSensors*>(this);
    self->_accelerometer = std::make_unique<detail::SdlAccelerometer>();
  }
  return _accelerometer->Available() ? _accelerometer->Read() : Vector3{0.0f, -1.0f, 0.0f};
}

void DeviceSensors::Update() {
  const Keyboard& keys = Keyboard::Of(_engine);
  bool shaking = _forcedShake;
  bool loud = _forcedLoud;
  if (_substitutes) {
    struct Key {
      int code;
      Pose pose;
    };
    static const Key poses[] = {{SDLK_0, Pose::Device},       {SDLK_1, Pose::FaceUp},
                                {SDLK_2, Pose::Upright},      {SDLK_3, Pose::UpsideDown},
                                {SDLK_4, Pose::LeftEdgeDown}, {SDLK_5, Pose::RightEdgeDown}};
    // A pose stays until another key replaces it; if several are pressed in one frame, the last in
    // the table wins.
    for (const Key& k : poses)
      if (keys.WasPressed(k.code)) _pose = k.pose;
    if (keys.WasPressed(SDLK_c)) {
      // Flips whatever is reported now, so with a real charger connected and no override, the
      // first press unplugs it.
      const bool now = !IsCharging();
      SetChargerPlugged(now);
      Log::Info(now ? "Charger plugged in (desktop substitute)" : "Charger unplugged (desktop substitute)");
    }
  }
  // The keys shake and sound at full strength; a forced shake or tone at its own.
  const bool keyShake = _substitutes && keys.IsHeld(SDLK_k);
  const bool keyLoud = _substitutes && keys.IsHeld(SDLK_m);
  // A held key takes precedence over the forced strength, even while a forced shake is active.
  const float shakeG = keyShake ? kShakeG : _shakeStrength;
  const float amplitude = keyLoud ? kLoudAmplitude : _loudAmplitude;
  shaking = shaking || keyShake;
  loud = loud || keyLoud;
  Vector3 a = PoseVector();
  if (shaking) {
    // The sign flips each update, so a strength of 2 on an upright phone swings x between 2 and -2
    // while y stays -1.
    _shakeSign = !_shakeSign;
    a.x += _shakeSign ? shakeG : -shakeG;
  }
  _acceleration = a;

  // The stand-in microphone records in stepped time; a loud key overwrites the newest frame.
  const double dt = _engine.GetTime().UnscaledDeltaTime();
  // Advance first, so that the tone below lands on the newest samples.
  if (_microphone) {
    if (auto* stepped = dynamic_cast<detail::SteppedMicrophone*>(_microphone.get())) stepped->Advance(dt);
  }
  if (loud && _microphone && _microphone->IsRecording()) {
    // One frame's worth of samples, rounded up and capped at the buffer: at 16000 Hz, a frame of
    // 1/60 s would need 267.
    const int n = std::min(static_cast<int>(std::ceil(dt * Microphone::kDefaultFrequency)),
                           _microphone->BufferLength());
    _tone.resize(static_cast<size_t>(std::max(n, 0)));
    // Phase advance per sample for a 440 Hz sine.
    const double step = 2.0 * 3.14159265358979323846 * 440.0 / Microphone::kDefaultFrequency;
    for (float& s : _tone) {
      s = amplitude * static_cast<float>(std::sin(_tonePhase));
      _tonePhase += step;
    }
    // The phase carries over to the next frame; dropping whole turns keeps it small without
    // changing the sine.
    _tonePhase = std::fmod(_tonePhase, 2.0 * 3.14159265358979323846);
    if (auto* stepped = dynamic_cast<detail::SteppedMicrophone*>(_microphone.get()))
      stepped->Buffer().Overlay(_tone.data(), n);
    else if (auto* sdl = dynamic_cast<detail::SdlMicrophone*>(_microphone.get()))
      sdl->Buffer().Overlay(_tone.data(), n);
  }
}

void DeviceSensors::NoteAsked() const { _askedAt = _engine.GetTime().UnscaledTime(); }

bool DeviceSensors::IsCharging() {
  NoteAsked();
  // An override answers without opening the battery device.
  if (_chargerOverride) return _chargerPlugged;
  if (!_battery) _battery = std::make_unique<detail::SdlBattery>();
  return _battery->IsCharging();
}

int DeviceSensors::BatteryPercent() {
  NoteAsked();
  if (!_battery) _battery = std::make_unique<detail::SdlBattery>();
  return _battery->Percent();
}

// The choice is made once and kept. The stepped microphone is used only when SDL lists no device
// and substitutes are on; without substitutes the SDL one is kept even if it has no devices.
Microphone& DeviceSensors::GetMicrophone() {
  NoteAsked();
  if (!_microphone) {
    auto sdl = std::make_unique<detail::SdlMicrophone>();
    if (sdl->Devices().empty() && _substitutes)
      _microphone = std::make_unique<detail::SteppedMicrophone>();
    else
      _microphone = std::move(sdl);
  }
  return *_microphone;
}

void DeviceSensors::Vibrate(HapticKind kind) {
  if (!_haptics) _haptics = std::make_unique<detail::SdlHaptics>();
  _haptics->Play(kind);
}

}  // namespace engine
