/*
 * Publishes a loudness level in a static that other components read without holding a reference.
 * Enabling starts the capture, and each Update then overwrites the level from the newest samples.
 */
#include "game/toolkit/MicInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/DeviceSensors.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

void MicInput::InitMic() {
  engine::Microphone& clip = engine::DeviceSensors::Of(GetEngine()).GetMicrophone();
  // Another component may have started the loop already; restarting it would lose its place.
  _isInitialized = clip.IsRecording() || clip.Start("", kLoopSeconds, kFrequency);
  if (!_isInitialized) engine::Log::Info("MicInput: no microphone, the level stays 0");
}

void MicInput::OnEnable() {
  InitMic();
}

void MicInput::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && !_isInitialized) InitMic();
}

void MicInput::OnDestroy() {
  // The static outlives the component, so without this readers would keep seeing the last level.
  MicLoudness = 0.0f;
}

float MicInput::LevelMax(const engine::Microphone& clip) const {
  if (!clip.IsRecording() || _sampleWindow <= 0) return 0.0f;
  const int position = clip.Position();
  // The window starts one sample further back than its length: with 128 samples, position 128
  // would give offset -1, while 129 gives 0.
  if (position <= _sampleWindow) return 0.0f;
  _window.resize(static_cast<size_t>(_sampleWindow));
  if (!clip.GetData(_window, position - _sampleWindow - 1)) return 0.0f;
  float level = 0.0f;
  // Squaring makes negative swings count like positive ones: a sample of -0.5 gives 0.25.
  for (float s : _window) level = std::max(level, s * s);
  return level;
}

void MicInput::Update() {
  MicLoudness = _isInitialized ? LevelMax(engine::DeviceSensors::Of(GetEngine()).GetMicrophone()) : 0.0f;
}

void MicInput::Register(engine::TypeBuilder<MicInput>& t) {
  t.Field("_sampleWindow", &MicInput::_sampleWindow);
}

}  // namespace game
