/*
 * Keeps the current level number in step with the preference store and swaps the live copy under
 * levelParent. Awake() settles the level source, the count and the starting number; Currect() only
 * moves and saves the number, and InstantiateNewLevel() then builds whatever curLevelNum names. To
 * go to the next level, Currect() must therefore run first; without it the same level is rebuilt.
 * The number and the count are static, so they are shared by all managers.
 */
#include "game/shell/LevelManager.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/GestureSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/TagIDs.h"

namespace game {

engine::Handle<LevelManager> LevelManager::instance;

void LevelManager::Register(engine::TypeBuilder<LevelManager>& t) {
  t.Field("levels", &LevelManager::levels)
      .Field("levelFolder", &LevelManager::levelFolder)
      .Field("levelParent", &LevelManager::levelParent)
      .Field("lastClonedLevel", &LevelManager::lastClonedLevel);
  t.Method("Currect", &LevelManager::Currect)
      .Method("InstantiateNewLevel", &LevelManager::InstantiateNewLevel)
      .Method("DestroyOldLevel", &LevelManager::DestroyOldLevel);
}

void LevelManager::Awake() {
  if (!instance.Get()) instance = engine::Handle<LevelManager>(this);
  // Template objects win over the folder, and a levelPrefabs list that is already filled is kept
  // as it is.
  if (levels.empty() && !levelFolder.empty() && levelPrefabs.empty())
    levelPrefabs = ListLevelPrefabs(GetEngine(), levelFolder);
  // Counted once here; the wrap in Currect() and the retry limit in InstantiateNewLevel() rely on
  // it, so a list changed later is not noticed.
  levelTotalNum = static_cast<int>(levels.empty() ? levelPrefabs.size() : levels.size());
  const int stored = engine::Prefs::Shared().GetInt(TagIDs::savedLevelNum, 1);
  if (stored < 1 || stored > levelTotalNum) {
    // Normal play never stores such a number (advancing wraps); an edited or stale store
    // (fewer levels in this build) starts over rather than indexing past the list.
    engine::Log::Warning("Saved level " + std::to_string(stored) + " is outside 1.." +
                         std::to_string(levelTotalNum) + " (\"" + TagIDs::savedLevelNum +
                         "\"): starting at level 1");
    // Only the number in memory is reset; the store keeps the old value until Currect() next
    // saves.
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
  // With 12 levels, solving level 12 gives 13, which wraps to 1.
  if (curLevelNum > levelTotalNum) curLevelNum = 1;
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(TagIDs::savedLevelNum, curLevelNum);
  prefs.Save();
}

std::vector<std::string> LevelManager::ListLevelPrefabs(const engine::Engine& engine,
                                                        const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  const auto* content = engine.GetSubsystem<engine::ContentLibrary>();
  const fs::path root = content ? content->Root() : engine::ContentLibrary::DefaultRoot();
  std::error_code ec;
  // Given `ec`, opening a missing folder yields an empty range and sets the error instead of
  // throwing, so the result is an empty list and one log line.
  for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(folder + "/" + entry.path().stem().string());
  if (ec)
    engine::Log::Error("LevelManager: cannot list the level folder " + (root / folder).string() + ": " +
                       ec.message());
  // Directory iteration has no defined order. The sort compares characters, so "level10" comes
  // before "level2"; numbers in file names need leading zeros to play in numeric order.
  std::sort(names.begin(), names.end());
  return names;
}

engine::GameObject* LevelManager::CreateLevel() {
  if (!levels.empty()) {
    if (curLevelNum < 1 || curLevelNum > static_cast<int>(levels.size())) {
      engine::Log::Error("LevelManager on \"" + GetGameObject().Path() + "\": no template for level " +
                         std::to_string(curLevelNum) + " (levels holds " + std::to_string(levels.size()) +
                         ")");
      return nullptr;
    }
    engine::GameObject* level = levels[static_cast<size_t>(curLevelNum - 1)].Get();
    if (!level) {
      engine::Log::Error("LevelManager on \"" + GetGameObject().Path() + "\": levels[" +
                         std::to_string(curLevelNum - 1) + "] is not set");
      return nullptr;
    }
    level->SetActive(true);
    return engine::Instantiate(*level, levelParent.Get());
  }
  if (curLevelNum < 1 || curLevelNum > static_cast<int>(levelPrefabs.size())) {
    engine::Log::Error("LevelManager on \"" + GetGameObject().Path() + "\": no level " +
                       std::to_string(curLevelNum) + " in " +
                       (levelFolder.empty() ? std::string("an empty level list") : levelFolder));
    return nullptr;
  }
  const std::string& name = levelPrefabs[static_cast<size_t>(curLevelNum - 1)];
  engine::ContentLibrary& content = engine::ContentLibrary::Of(GetEngine());
  engine::ContentErrors errors;
  // The loader's own logging is muted because a broken file may be tried on every round through
  // the levels; the collected error is logged below instead. Logging must be back on before any
  // return.
  content.SetLogErrors(false);
  const engine::Prefab* prefab = content.LoadPrefab(name, &errors);
  content.SetLogErrors(true);
  if (!prefab) {
    // insert() reports true only the first time a name is added, which limits the message to one
    // per file.
    if (_reportedBroken.insert(name).second)
      engine::Log::Error("Level " + std::to_string(curLevelNum) + " (" + content.PathOf(name).string() +
                         ") does not load, skipped: " +
                         (errors.empty() ? std::string("unknown error") : errors.front().ToString()));
    return nullptr;
  }
  return engine::Instantiate(*prefab, levelParent.Get());
}

void LevelManager::InstantiateNewLevel(int /*levelNum*/) {
  DestroyOldLevel();
  engine::GameObject* level = CreateLevel();
  // A broken level file: go on to the next one that loads (every one at most once).
  for (int tries = 1; !level && levels.empty() && tries < levelTotalNum; ++tries) {
    // Currect() also saves, so the skip survives a restart. With 3 levels and level 2 current, the
    // attempts are 2, 3 and 1, then `tries` reaches 3 and the loop ends. Template levels are not
    // skipped: a missing one leaves no live copy.
    Currect();
    level = CreateLevel();
  }
  // A null level gives an empty handle, so the next DestroyOldLevel() finds nothing to remove.
  lastClonedLevel = engine::Handle<engine::GameObject>(level);
}

void LevelManager::DestroyOldLevel() {
  // Fingers pinned with Ctrl+click held something of the level being left; on a phone they
  // would have been lifted to play the next one.
  if (auto* gestures = GetEngine().GetSubsystem<engine::GestureSystem>()) gestures->ReleasePins();
  engine::GameObject* old = lastClonedLevel.Get();
  if (!old) return;
  // The copy leaves levelParent at once, so curLevelTrans never returns the dying copy while
  // the destruction waits for the end of the frame.
  old->SetActive(false);
  old->GetTransform().SetParent(nullptr, false);
  GetEngine().Destroy(old);
  // A second call before the end of the frame then returns early instead of destroying the same
  // copy twice.
  lastClonedLevel.Reset();
}

}  // namespace game
