#pragma once
// A level whose playfield is rebuilt after a failure. The level root's first child is the
// authoring copy of the playfield (perfab): it is hidden at creation and never played; play
// happens on a fresh copy (curGame) that a replay throws away and makes again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelSet : public engine::Component {
 public:
  engine::Handle<engine::GameObject> perfab;
  engine::Handle<engine::GameObject> curGame;

  // A new live copy of perfab under the level root, at perfab's world position and rotation.
  void LoadGame();
  // Hides the live copy at once and destroys it 0.1 s later.
  void ClearGame();
  // ClearGame, then LoadGame.
  void RestGame();
  // Reveals the numbered hint markers of the live copy.
  void showTip();

  static void Register(engine::TypeBuilder<LevelSet>& t);
  std::string TypeName() const override { return "LevelSet"; }

 private:
  void Awake() override;
};

}  // namespace game
