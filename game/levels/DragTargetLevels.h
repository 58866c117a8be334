#pragma once
// Levels where dragged tools go back to their start with an error mark at the release point
// (shown 0.2 s, routine; the return takes 0.3 s).
//
//   Level028  knocking on the door (`knockDoor`) opens it and solves; releasing the key or the
//             hammer anywhere is wrong.
//   Level029  the pepper released within 80 of `player` turns into fire (whose first child
//             moves under the level root so that it stays); the fire released within 80 of
//             `Firewood` lights it (`FirewoodFinish`). The CorrectManager's lists decide
//             success; the match is always wrong.
//   Level038  dragging `player` or `players` more than 80 from its start hides it for good;
//             both gone swaps `balance` for `balanceAfter` and solves.

#include "game/levels/LevelScript.h"

namespace game {

class ToolReturnLevel : public LevelScript {
 public:
  static constexpr float kErrorSeconds = 0.2f;
  ObjectRef Error;

 protected:
  // The error mark at `tool`'s release point for 0.2 s, and the tool back to its start.
  void Miss(const ObjectRef& tool);
};

class Level028 : public ToolReturnLevel {
 public:
  ObjectRef door, openDoor, Key, Hammer;

  void knockDoor();
  void keyDargEnd();
  void HammerDargEnd();

  static void Register(engine::TypeBuilder<Level028>& t);
  std::string TypeName() const override { return "Level028"; }

 protected:
  void Awake() override;
};

class Level029 : public ToolReturnLevel {
 public:
  static constexpr float kUseDistance = 80.0f;
  ObjectRef pepper, player, fire, Firewood, FirewoodFinish, match;

  void pepperDragEnd();
  void fireDragEnd();
  void matchDragEng();

  static void Register(engine::TypeBuilder<Level029>& t);
  std::string TypeName() const override { return "Level029"; }

 protected:
  void Awake() override;
};

class Level038 : public LevelScript {
 public:
  static constexpr float kOffDistance = 80.0f;
  ObjectRef player, players, balance, balanceAfter;

  void OnPlayerdrag();
  void OnPlayersdrag();

  static void Register(engine::TypeBuilder<Level038>& t);
  std::string TypeName() const override { return "Level038"; }

 protected:
  void Awake() override;

 private:
  float Moved(const ObjectRef& person) const;
  void Check(const ObjectRef& person, float moved);
};

}  // namespace game
