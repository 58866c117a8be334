#pragma once
// Pull the pins so that most coins are collected: 80 % of the coins at the start
// collected passes. No person watch, no loss limit.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP02 : public PinLevel {
 public:
  LevelP02() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP02>& t);
  std::string TypeName() const override { return "LevelP02"; }
};

}  // namespace game
