/*
 * Turns on the coin rule alone and leaves the other rules at their defaults.
 */
#include "game/levels/LevelP02.h"

namespace game {

PinLevel::Rules LevelP02::MakeRules() {
  Rules r;
  r.coinRule = true;
  return r;
}

void LevelP02::Register(engine::TypeBuilder<LevelP02>& t) {
  RegisterPin(t, true, false, false, false);
}

}  // namespace game
