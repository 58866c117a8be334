#pragma once
// Owns and advances the running tweens of one engine, in the frame's tweens phase: each by
// the scaled frame time, or the real one when it is independent. A tween whose target is gone
// is dropped without callbacks; a completed one is dropped unless autoKill is off.
// Tweens created during the phase start moving on the next frame.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager : public Subsystem {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  // The engine's manager, created (and hooked into the frame) when missing.
  static TweenManager& Of(Engine& engine);

  // Starts running `tween` (the factories do this).
  void Add(TweenPtr tween);
  // Advances every tween by these times; the frame hook calls it with the frame's dts.
  void Update(float scaledDt, float unscaledDt);

  // Kills every tween whose target or link is `object` (or a component of it).
  int KillTweensOf(ObjectHandle object, bool complete = false);
  void KillAll(bool complete = false);
  size_t ActiveCount() const;

 private:
  Engine& _engine;
  uint64_t _hook = 0;
  uint64_t _activity = 0;
  std::vector<TweenPtr> _tweens;
  bool _updating = false;
};

}  // namespace engine
