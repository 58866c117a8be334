#pragma once
// Collect coins and keep the person alive: 80 % collected passes, 40 % burnt fails,
// `aimPeople` dying fails. Its water is hidden on success and just before the rebuild.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP03 : public PinLevel {
 public:
  LevelP03() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP03>& t);
  std::string TypeName() const override { return "LevelP03"; }
};

}  // namespace game
