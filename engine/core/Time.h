#pragma once
// The engine clock. It is stepped only by Engine::Step(dt) from the dt it is given: nothing in
// the core reads a wall clock, so a run stepped at a fixed dt is fully deterministic.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled time: 0 pauses deltaTime, time, fixed steps, scaled waits and scaled timers.
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale > 0.0f ? scale : 0.0f; }  // NaN, negative: 0

  // Scaled seconds of this frame (the fixed step while FixedUpdate runs).
  float DeltaTime() const { return _inFixedStep ? FixedDeltaTime() : _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  // Scaled seconds since start-up, as of the start of this frame.
  double ScaledTime() const { return _time; }
  double UnscaledTime() const { return _realtime; }
  // Real seconds since start-up (the sum of the dts given to Step).
  double RealtimeSinceStartup() const { return _realtime; }
  // Frames begun so far: 1 during the first Step.
  uint64_t FrameCount() const { return _frameCount; }

  static constexpr double kFixedStep = 0.02;
  static constexpr float FixedDeltaTime() { return float(kFixedStep); }
  // Scaled time reached by the fixed steps so far.
  double FixedTime() const { return _fixedTime; }
  bool InFixedStep() const { return _inFixedStep; }

  // A frame's dt is capped at this before scaling, so a stall does not flood the fixed steps.
  float MaximumDeltaTime() const { return _maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }
  // At most this many fixed steps run per frame; leftover time beyond them is dropped.
  static constexpr int kMaxFixedStepsPerFrame = 8;

 private:
  friend class Engine;
  void BeginFrame(double dt);

  float _timeScale = 1.0f;
  float _deltaTime = 0.0f;
  float _unscaledDeltaTime = 0.0f;
  float _maximumDeltaTime = 1.0f / 3.0f;
  double _time = 0.0;
  double _realtime = 0.0;
  double _fixedTime = 0.0;
  double _fixedAccumulator = 0.0;
  uint64_t _frameCount = 0;
  bool _inFixedStep = false;
};

}  // namespace engine
