#pragma once
// The read-only streaming-assets folder (content/StreamingAssets: "OrvelConfig.json" and the SDK
// settings). Found from, in order: an explicit folder (the app's setting), the environment
// variable TP_STREAMING_ASSETS, StreamingAssets in the content folder (ContentFolder), beside the executable
// (<exe>/content/StreamingAssets, <exe>/../share/trickpuzzle/StreamingAssets), and the source
// tree the program was built from. A missing folder is an error the app prints and exits on.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/FileResult.h"

namespace engine {

class StreamingAssets {
 public:
  static constexpr const char* kEnvironmentVariable = "TP_STREAMING_ASSETS";

  // An explicit folder or the variable is used as given (no fallback behind it), so a wrong
  // setting is reported instead of silently reading other content.
  static FileResult<StreamingAssets> Locate(const std::filesystem::path& explicitDir = {});
  // The folders the search without an explicit folder or variable tries, in order.
  static std::vector<std::filesystem::path> Candidates();

  // Absolute.
  const std::filesystem::path& Path() const { return _path; }

  // Names are relative to the folder; absolute names and ".." are refused.
  FileResult<std::filesystem::path> Resolve(std::string_view name) const;
  bool Exists(std::string_view name) const;
  FileResult<std::string> ReadText(std::string_view name) const;

  static const StreamingAssets* Shared();
  static void SetShared(const StreamingAssets* assets);

 private:
  explicit StreamingAssets(std::filesystem::path path) : _path(std::move(path)) {}
  std::filesystem::path _path;
};

}  // namespace engine
