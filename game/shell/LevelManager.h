#pragma once
// The ordered level list, the saved level number and the one live copy of the current level.
//
// Level n is levels[n - 1] when the scene lists template objects (kept under an inactive
// holder: marking a template active then only makes its copy start active). Otherwise the
// levels are the prefab files of `levelFolder` in file-name order, read only when played: the
// start costs a folder listing however many levels there are. A level file that does not load
// is skipped with one error line, so a player is never stuck on it. The live copy is the first
// (and only) child of levelParent.

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelManager : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> levels;
  // A content folder of level prefabs ("prefabs/levels"), used when `levels` is empty.
  std::string levelFolder;
  // The prefab names of the levels in play order ("prefabs/levels/level01"), from levelFolder.
  std::vector<std::string> levelPrefabs;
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

  // The level prefab files of `folder` under the content root, in file-name order.
  static std::vector<std::string> ListLevelPrefabs(const engine::Engine& engine, const std::string& folder);

  void Awake() override;

  static void Register(engine::TypeBuilder<LevelManager>& t);
  std::string TypeName() const override { return "LevelManager"; }

 private:
  // A copy of level curLevelNum under levelParent, or null when it cannot be made.
  engine::GameObject* CreateLevel();

  std::set<std::string> _reportedBroken;
};

}  // namespace game
