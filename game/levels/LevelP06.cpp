#include "game/levels/LevelP06.h"

#include "engine/core/Engine.h"
#include "engine/core/TimerService.h"

namespace game {

PinLevel::Rules LevelP06::MakeRules() {
  Rules r;
  r.coinRule = true;
  r.logCollected = true;
  r.killShare = 0.2f;
  r.watch = Watch::Aim;
  r.hideWaterOnCorrect = true;
  r.hideWaterOnWrong = true;
  return r;
}

void LevelP06::OnDisable() {
  // Every timer, the level's others included: nothing scheduled for this copy outlives it.
  GetEngine().Timers().CancelAll();
}

void LevelP06::Register(engine::TypeBuilder<LevelP06>& t) {
  RegisterPin(t, true, true, false, true);
}

}  // namespace game
