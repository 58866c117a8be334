#pragma once
// Duplicate the player. A long tap on the player, or 1.5 s after a press on the imposter (a
// release does not stop the count), shows `copyButton`. Its click hides it, shows
// `playerCopy`, moves `player` to world x 200 and the copy to x -200 over 0.5 s, and 0.5 s
// later (routine) the level is solved.

#include "game/levels/LevelScript.h"

namespace game {

class Level051 : public LevelScript {
 public:
  static constexpr float kImposterSeconds = 1.5f;
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kPlayerX = 200.0f;
  ObjectRef player, playerCopy, copyButton;
  bool isCopy = false;

  void onPlayeLongTap();
  void onImposterDown();
  void onCopyButtonClick();

  static void Register(engine::TypeBuilder<Level051>& t);
  std::string TypeName() const override { return "Level051"; }
};

}  // namespace game
