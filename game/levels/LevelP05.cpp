/*
 * Sets coin, loss and water rules but leaves `watch` at its default, unlike LevelP07 with the same
 * loss share.
 */
#include "game/levels/LevelP05.h"

namespace game {

PinLevel::Rules LevelP05::MakeRules() {
  Rules r;
  r.coinRule = true;
  r.logCollected = true;
  r.killShare = 0.4f;
  r.hideWaterOnCorrect = true;
  r.hideWaterOnWrong = true;
  return r;
}

void LevelP05::Register(engine::TypeBuilder<LevelP05>& t) {
  RegisterPin(t, true, false, false, true);
}

}  // namespace game
