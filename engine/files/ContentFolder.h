#pragma once
// Where the content folder (scenes, prefabs, sprites, texts, StreamingAssets) is, for a build tree
// and for an installed game alike. Tried in order:
//   1. the environment variable TP_CONTENT_DIR (used as given);
//   2. beside the executable as installed: <exe>/../share/trickpuzzle/content;
//   3. the source tree's content/ when the executable lives in the build tree it was built in;
//   4. the configured data path (TP_INSTALL_CONTENT_DIR, set at configure time from the install
//      prefix);
//   5. content/ in the working folder, then the source tree's content/.
// The first that is a folder wins; with none, the source tree's path is returned (and its
// loaders report what is missing).

#include <filesystem>
#include <vector>

namespace engine {

struct ContentFolder {
  static constexpr const char* kEnvironmentVariable = "TP_CONTENT_DIR";

  // Absolute.
  static std::filesystem::path Locate();
  // What Locate tries, in order (the variable's folder first when it is set).
  static std::vector<std::filesystem::path> Candidates();
  // The folder of the running executable (empty when /proc does not tell).
  static std::filesystem::path ExecutableFolder();
};

}  // namespace engine
