#pragma once
// As LevelP06 (strict loss limit: 20 % burnt fails), without cancelling timers.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP08 : public PinLevel {
 public:
  LevelP08() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP08>& t);
  std::string TypeName() const override { return "LevelP08"; }
};

}  // namespace game
