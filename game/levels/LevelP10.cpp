/*
 * Sets the two-person watch and turns failure logging off, leaving the other rules at their
 * defaults.
 */
#include "game/levels/LevelP10.h"

namespace game {

PinLevel::Rules LevelP10::MakeRules() {
  Rules r;
  r.logFailure = false;
  r.watch = Watch::AimAndGirl;
  return r;
}

void LevelP10::Register(engine::TypeBuilder<LevelP10>& t) {
  RegisterPin(t, false, true, true, false);
}

}  // namespace game
