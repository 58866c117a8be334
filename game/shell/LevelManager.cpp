#include "game/shell/LevelManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/TagIDs.h"

namespace game {

engine::Handle<LevelManager> LevelManager::instance;

void LevelManager::Register(engine::TypeBuilder<LevelManager>& t) {
  t.Field("levels", &LevelManager::levels)
      .Field("levelParent", &LevelManager::levelParent)
      .Field("lastClonedLevel", &LevelManager::lastClonedLevel);
  t.Method("Currect", &LevelManager::Currect)
      .Method("InstantiateNewLevel", &LevelManager::InstantiateNewLevel)
      .Method("DestroyOldLevel", &LevelManager::DestroyOldLevel);
}

void LevelManager::Awake() {
  if (!instance.Get()) instance = engine::Handle<LevelManager>(this);
  levelTotalNum = static_cast<int>(levels.size());
  const int stored = engine::Prefs::Shared().GetInt(TagIDs::savedLevelNum, 1);
  if (stored < 1 || stored > levelTotalNum) {
    // Normal play never stores such a number (advancing wraps); an edited or stale store
    // (fewer levels in this build) starts over rather than indexing past the list.
    engine::Log::Warning("Saved level " + std::to_string(stored) + " is outside 1.." + std::to_string(levelTotalNum) +
                         " (\"" + TagIDs::savedLevelNum + "\"): starting at level 1");
    curLevelNum = 1;
  } else {
    curLevelNum = stored;
  }
}

engine::Transform* LevelManager::curLevelTrans() const {
  engine::GameObject* parent = levelParent.Get();
  if (!parent || parent->GetTransform().ChildCount() == 0) return nullptr;
  return parent->GetTransform().GetChild(0);
}

void LevelManager::Currect() {
  curLevelNum += 1;
  if (curLevelNum > levelTotalNum) curLevelNum = 1;
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(TagIDs::savedLevelNum, curLevelNum);
  prefs.Save();
}

void LevelManager::InstantiateNewLevel(int /*levelNum*/) {
  DestroyOldLevel();
  if (curLevelNum < 1 || curLevelNum > static_cast<int>(levels.size())) {
    engine::Log::Error("LevelManager on \"" + GetGameObject().Path() + "\": no template for level " +
                       std::to_string(curLevelNum) + " (levels holds " + std::to_string(levels.size()) + ")");
    return;
  }
  engine::GameObject* level = levels[static_cast<size_t>(curLevelNum - 1)].Get();
  if (!level) {
    engine::Log::Error("LevelManager on \"" + GetGameObject().Path() + "\": levels[" +
                       std::to_string(curLevelNum - 1) + "] is not set");
    return;
  }
  level->SetActive(true);
  lastClonedLevel = engine::Handle<engine::GameObject>(engine::Instantiate(*level, levelParent.Get()));
}

void LevelManager::DestroyOldLevel() {
  engine::GameObject* old = lastClonedLevel.Get();
  if (!old) return;
  // The copy leaves levelParent at once, so curLevelTrans never returns the dying copy while
  // the destruction waits for the end of the frame.
  old->SetActive(false);
  old->GetTransform().SetParent(nullptr, false);
  GetEngine().Destroy(old);
  lastClonedLevel.Reset();
}

}  // namespace game
