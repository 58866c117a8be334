#pragma once
// Bring the hero to the girl; both must stay alive. Either of `aimPeople` and
// `girlPeople` dying fails (nothing is logged); success is bound in the level data (the hero's
// SaveOneDo calls showCorrect). No water, no coins.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP10 : public PinLevel {
 public:
  LevelP10() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP10>& t);
  std::string TypeName() const override { return "LevelP10"; }
};

}  // namespace game
