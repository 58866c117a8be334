/*
 * Sets up a coin level with one watched person, whose water stays in view after a failure until
 * the rebuild.
 */
#include "game/levels/LevelP03.h"

namespace game {

PinLevel::Rules LevelP03::MakeRules() {
  Rules r;
  r.coinRule = true;
  r.killShare = 0.4f;
  r.watch = Watch::Aim;
  r.hideWaterOnCorrect = true;
  r.hideWaterAfterWrong = true;
  return r;
}

void LevelP03::Register(engine::TypeBuilder<LevelP03>& t) {
  RegisterPin(t, true, true, false, true);
}

}  // namespace game
