/*
 * Uses the same rules as LevelP07 except for `killShare`, which is halved, so fewer burnt coins
 * are enough to fail.
 */
#include "game/levels/LevelP08.h"

namespace game {

PinLevel::Rules LevelP08::MakeRules() {
  Rules r;
  r.coinRule = true;
  r.logCollected = true;
  r.killShare = 0.2f;
  r.watch = Watch::Aim;
  r.hideWaterOnCorrect = true;
  r.hideWaterOnWrong = true;
  return r;
}

void LevelP08::Register(engine::TypeBuilder<LevelP08>& t) {
  RegisterPin(t, true, true, false, true);
}

}  // namespace game
