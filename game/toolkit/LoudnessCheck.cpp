#include "game/toolkit/LoudnessCheck.h"

#include "engine/scene/TypeBuilder.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/FlipShown.h"
#include "game/toolkit/MicInput.h"

namespace game {

void LoudnessCheck::Start() { MicInput::Instance(); }

void LoudnessCheck::Update() {
  if (isCorrect || MicInput::MicLoudness <= threshold) return;
  if (--frames > 0) return;
  isCorrect = true;
  VibratorManager::Trigger(GetEngine(), 4);
  FlipShown(goList);
  events.Invoke();
}

void LoudnessCheck::Register(engine::TypeBuilder<LoudnessCheck>& t) {
  t.Field("threshold", &LoudnessCheck::threshold)
      .Field("frames", &LoudnessCheck::frames)
      .Field("goList", &LoudnessCheck::goList)
      .Field("events", &LoudnessCheck::events)
      .Field("isCorrect", &LoudnessCheck::isCorrect);
}

}  // namespace game
