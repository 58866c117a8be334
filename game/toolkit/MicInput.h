#pragma once
// The microphone level, once per frame, for level scripts to compare with their thresholds.
// When it becomes active (and again when the app regains focus if that failed) it starts the
// first capture device recording into a 10-second loop at 44 100 Hz, and never stops it. Each
// frame MicLoudness is the largest squared sample (0..1) of the `_sampleWindow` samples just
// before the recording position, or 0 while that position is at most `_sampleWindow` (just
// after the start and after each wrap of the loop). Without a device it stays 0; on a desktop
// M (hold) is a loud sound.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/shell/MonoSingleton.h"

namespace engine {
class Microphone;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class MicInput : public engine::Component, public MonoSingleton<MicInput> {
 public:
  static constexpr int kLoopSeconds = 10;
  static constexpr int kFrequency = 44100;

  static inline float MicLoudness = 0.0f;

  int _sampleWindow = 128;
  bool IsInitialized() const { return _isInitialized; }
  // The level of a buffer position, as the frame update computes it.
  float LevelMax(const engine::Microphone& clip) const;

  std::string TypeName() const override { return "MicInput"; }
  static void Register(engine::TypeBuilder<MicInput>& t);

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void Update() override;

 private:
  void InitMic();

  bool _isInitialized = false;
  mutable std::vector<float> _window;
};

}  // namespace game
