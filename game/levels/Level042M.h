#pragma once
// Hidden OK button: when the level starts the button is put under one of `others`, chosen at
// random; the player moves the objects aside and presses it. A wrong move (bound by the level
// data) flashes the mark, and 0.5 s later (routine) the objects go back and the button hides
// under a new random one.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level042M : public LevelScript {
 public:
  static constexpr float kWrongSeconds = 0.5f;

  engine::Handle<engine::Button> okBtn;
  ObjectRef Wrong;
  std::vector<ObjectRef> others;
  std::vector<engine::Vector2> startAnchoredPositions;

  void OnClickBtn();
  void ShowWrong();
  void Rest();

  static void Register(engine::TypeBuilder<Level042M>& t);
  std::string TypeName() const override { return "Level042M"; }

 protected:
  void Awake() override;

 private:
  void Hide();
};

}  // namespace game
