/*
 * Each frame compares the shared microphone level with a threshold and counts down `frames` until
 * the puzzle is solved. `isCorrect` then stops the polling, so the outcome is raised once.
 */
#include "game/toolkit/LoudnessCheck.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/FlipShown.h"
#include "game/toolkit/MicInput.h"

namespace game {

void LoudnessCheck::Start() {
  MicInput::Instance();
}

void LoudnessCheck::Update() {
  if (isCorrect || MicInput::MicLoudness <= threshold) return;
  // The field itself is the counter: starting at 30, 29 loud frames return here and the 30th
  // brings it to 0 and goes on.
  if (--frames > 0) return;
  isCorrect = true;
  VibratorManager::Trigger(GetEngine(), 4);
  FlipShown(goList);
  events.Invoke();
}

void LoudnessCheck::Register(engine::TypeBuilder<LoudnessCheck>& t) {
  t.Check([](const LoudnessCheck& l, const engine::TypeInfo::Reporter& report) {
    // The level is at most 1 and must exceed the threshold, so a threshold of 1 could not be
    // passed.
    if (l.threshold < 0.0f || l.threshold >= 1.0f)
      report("threshold", "expected a level from 0 up to (not including) 1");
    if (l.frames < 1) report("frames", "expected at least one loud frame");
  });
  t.Field("threshold", &LoudnessCheck::threshold)
      .Field("frames", &LoudnessCheck::frames)
      .Field("goList", &LoudnessCheck::goList)
      .Field("events", &LoudnessCheck::events)
      .Field("isCorrect", &LoudnessCheck::isCorrect);
}

}  // namespace game
