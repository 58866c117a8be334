#pragma once
// Collect coins and keep the person alive, with the strict loss limit: 80 % collected
// passes, 20 % burnt fails, `aimPeople` dying fails. When its object is disabled (the copy is
// cleared or the level removed) it cancels every timer on the timer service, not only its own.

#include "game/levels/PinLevel.h"

namespace game {

class LevelP06 : public PinLevel {
 public:
  LevelP06() : PinLevel(MakeRules()) {}
  static Rules MakeRules();

  static void Register(engine::TypeBuilder<LevelP06>& t);
  std::string TypeName() const override { return "LevelP06"; }

 protected:
  void OnDisable() override;
};

}  // namespace game
