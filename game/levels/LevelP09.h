#pragma once
// Collect more coins than are lost: 80 % collected passes; once no coin is left in play,
// more collected than burnt passes and anything else fails; 40 % burnt fails; `aimPeople`
// dying fails.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP09 : public PinLevel {
 public:
  LevelP09() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP09>& t);
  std::string TypeName() const override { return "LevelP09"; }
};

}  // namespace game
