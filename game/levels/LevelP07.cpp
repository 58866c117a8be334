/*
 * Combines the coin rule, a 0.4 loss share and a watch on one person, hiding the water on either
 * outcome.
 */
#include "game/levels/LevelP07.h"

namespace game {

PinLevel::Rules LevelP07::MakeRules() {
  Rules r;
  r.coinRule = true;
  r.logCollected = true;
  r.killShare = 0.4f;
  r.watch = Watch::Aim;
  r.hideWaterOnCorrect = true;
  r.hideWaterOnWrong = true;
  return r;
}

void LevelP07::Register(engine::TypeBuilder<LevelP07>& t) {
  RegisterPin(t, true, true, false, true);
}

}  // namespace game
