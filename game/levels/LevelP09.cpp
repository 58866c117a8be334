/*
 * Sets up a coin level that gets a verdict even below both shares: of ten coins, 7 collected and 3
 * burnt passes.
 */
#include "game/levels/LevelP09.h"

namespace game {

PinLevel::Rules LevelP09::MakeRules() {
  Rules r;
  r.coinRule = true;
  r.settleWhenEmpty = true;
  r.killShare = 0.4f;
  r.watch = Watch::Aim;
  r.hideWaterOnCorrect = true;
  r.hideWaterOnWrong = true;
  return r;
}

void LevelP09::Register(engine::TypeBuilder<LevelP09>& t) {
  RegisterPin(t, true, true, false, true);
}

}  // namespace game
