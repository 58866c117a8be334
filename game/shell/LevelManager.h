#pragma once
// The ordered level list, the saved level number and the one live copy of the current level.
//
// Level n is levels[n - 1]. The templates are objects of the scene kept under an inactive
// holder: marking a template active then only makes its copy start active. The live copy is
// the first (and only) child of levelParent.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelManager : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> levels;
  engine::Handle<engine::GameObject> levelParent;
  engine::Handle<engine::GameObject> lastClonedLevel;

  static engine::Handle<LevelManager> instance;
  static inline int curLevelNum = 1;
  static inline int levelTotalNum = 0;

  // The live level copy (first child of levelParent), or null.
  engine::Transform* curLevelTrans() const;

  // Advances the level number, wrapping after the last level to 1, and saves it.
  void Currect();
  // Replaces the live copy with a fresh copy of level curLevelNum; the argument is not used.
  void InstantiateNewLevel(int levelNum);
  void DestroyOldLevel();

  void Awake() override;

  static void Register(engine::TypeBuilder<LevelManager>& t);
  std::string TypeName() const override { return "LevelManager"; }
};

}  // namespace game
