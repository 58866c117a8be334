#pragma once
// Bring the hero to the girl; both must stay alive. Either of `aimPeople` and
// `girlPeople` dying fails; success is bound in the level data (the hero's SaveOneDo calls
// showCorrect). _cheakCoin does nothing: there are no coins.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP04 : public PinLevel {
 public:
  LevelP04() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP04>& t);
  std::string TypeName() const override { return "LevelP04"; }
};

}  // namespace game
