/*
 * Gives PinLevel a two-person watch and water hiding, and leaves the coin rule and loss share at
 * their defaults.
 */
#include "game/levels/LevelP04.h"

namespace game {

PinLevel::Rules LevelP04::MakeRules() {
  Rules r;
  r.watch = Watch::AimAndGirl;
  r.hideWaterOnCorrect = true;
  r.hideWaterOnWrong = true;
  return r;
}

void LevelP04::Register(engine::TypeBuilder<LevelP04>& t) {
  RegisterPin(t, false, true, true, true);
}

}  // namespace game
