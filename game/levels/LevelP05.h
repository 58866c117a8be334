#pragma once
// Collect coins: 80 % collected passes (then "--------->AAAAA" is logged), 40 % burnt
// fails. Water hidden on success and at once on failure.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP05 : public PinLevel {
 public:
  LevelP05() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP05>& t);
  std::string TypeName() const override { return "LevelP05"; }
};

}  // namespace game
