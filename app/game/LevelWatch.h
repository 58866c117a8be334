#pragma once
// `game --level N --watch`: level N alone in the level host scene (the replay's), reloaded within
// a second whenever its level file, a prefab or sprite it uses, or a text table changes. A reload
// drops the live copy (its state, its routines) and builds the host scene again in the same
// window. A level that does not load shows its problems in the window; the watch goes on and the
// next save that mends it brings the level back.
//
// The frame loop calls Poll() between frames; it looks at the files at most every kPollSeconds.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ContentError.h"

namespace engine {
class Engine;
}

namespace app {

class LevelWatch {
 public:
  static constexpr double kPollSeconds = 0.25;

  LevelWatch(engine::Engine& engine, int level);

  // Builds the scene (or the error screen) for the first time.
  void Open();
  // Outside a frame: reloads when a watched file changed since the last look; true when it did.
  // `now` is real seconds on any steady clock (throttles the file checks).
  bool Poll(double now);
  // Looks at the files now, whatever the time.
  bool CheckNow();

  const std::vector<std::filesystem::path>& Files() const { return _files; }
  // The problems shown in the window; empty while the level is up.
  const engine::ContentErrors& Problems() const { return _problems; }
  int Reloads() const { return _reloads; }

 private:
  struct Stamp {
    bool exists = false;
    int64_t time = 0;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::filesystem::path& file);
  void Reload();
  void CollectFiles();
  void ShowProblems();

  engine::Engine& _engine;
  int _level;
  std::vector<std::filesystem::path> _files;
  std::map<std::filesystem::path, Stamp> _stamps;
  engine::ContentErrors _problems;
  double _lastCheck = -1e9;
  int _reloads = 0;
};

}  // namespace app
