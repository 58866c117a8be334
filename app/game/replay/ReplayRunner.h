#pragma once
// Plays an input script against one level, headless, and reports whether the level was solved.
//
// The level runs in a small host scene of its own: a canvas with the level container, the
// question line above it, a LevelManager listing every prefab of content/prefabs/levels/ in
// file-name order (level n is the n-th file), a LanguageManager and the device services. The
// caller opens the shared preference store in a ThrowawayFolder, so that a replay never touches
// saved progress. The level counts as solved when a CorrectManager of the live level copy has
// fired its success sequence.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/ContentError.h"

namespace engine {
class Engine;
}

namespace game::replay {

inline constexpr int kExitSolved = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitNotSolved = 3;

// The level prefabs in play order (content/prefabs/levels/*.json sorted by file name, without
// the extension): level n is the n-th.
std::vector<std::string> LevelPrefabNames(const std::filesystem::path& contentRoot);

// Builds the level host scene described above in the engine's active scene and opens `level` in
// it (saving it as the current level in the shared preference store). False, with the problems in
// `errors`, when there is no such level or a level file does not compile.
bool OpenLevelHost(engine::Engine& engine, int level, engine::ContentErrors& errors);

struct ReplayOptions {
  int level = 1;
  std::string scriptFile;
  // Exit kExitNotSolved when the level did not report success; otherwise only errors fail.
  bool expectSolved = false;
  double dt = 1.0 / 60.0;
};

// Call after the engine's subsystems (renderer, UI, input) are installed, the component types are
// registered and the shared preference store is open, before any scene is loaded. Returns kExitSolved, kExitNotSolved or kExitError (unreadable script, unknown level,
// host scene refused: the reason is in the log).
int RunReplay(engine::Engine& engine, const ReplayOptions& options);

}  // namespace game::replay
