#pragma once
// As LevelP06 with the ordinary loss limit: 80 % collected passes, 40 % burnt fails,
// `aimPeople` dying fails.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP07 : public PinLevel {
 public:
  LevelP07() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP07>& t);
  std::string TypeName() const override { return "LevelP07"; }
};

}  // namespace game
