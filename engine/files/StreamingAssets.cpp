/*
 * Finds the streaming-assets folder once and then answers name lookups inside it. Locate settles
 * on one existing folder and stores its absolute path, so later changes of the working directory
 * do not matter. Resolve, Exists and ReadText all pass names through ResolveInside before touching
 * the disk.
 */
#include "engine/files/StreamingAssets.h"

#include <cstdlib>

#include "engine/files/ContentFolder.h"
#include "engine/files/FileIO.h"
#include "engine/files/RelativeName.h"

namespace engine {
namespace {

// Not owned: the object handed to SetShared must outlive its users.
const StreamingAssets* gShared = nullptr;

// Reads Linux's link to the running program; an empty result makes Candidates leave out the places
// beside the executable.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

// With the error code, a path that cannot be examined counts as no folder instead of throwing.
bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// Drops a trailing slash, which would otherwise leave an empty file name: "/a/b/" becomes "/a/b",
// while "/" stays as it is.
std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path result = std::filesystem::absolute(path, ec).lexically_normal();
  if (!result.has_filename() && result.has_parent_path()) result = result.parent_path();
  return result;
}

}  // namespace

std::vector<std::filesystem::path> StreamingAssets::Candidates() {
  std::vector<std::filesystem::path> candidates;
  candidates.push_back(ContentFolder::Locate() / "StreamingAssets");
  std::filesystem::path exe = ExecutableFolder();
  if (!exe.empty()) {
    candidates.push_back(exe / "content" / "StreamingAssets");
    // For a program in /opt/bin this gives /opt/share/trickpuzzle/StreamingAssets.
    candidates.push_back((exe / ".." / "share" / "trickpuzzle" / "StreamingAssets").lexically_normal());
  }
#ifdef TP_SOURCE_DIR
  candidates.push_back(std::filesystem::path(TP_SOURCE_DIR) / "content" / "StreamingAssets");
#endif
  return candidates;
}

FileResult<StreamingAssets> StreamingAssets::Locate(const std::filesystem::path& explicitDir) {
  if (!explicitDir.empty()) {
    std::filesystem::path path = Absolute(explicitDir);
    if (!IsFolder(path))
      return FileResult<StreamingAssets>::Fail("Streaming assets folder " + path.string() + " (the setting) is missing");
    return FileResult<StreamingAssets>::Ok(StreamingAssets(path));
  }
  // A variable that is set but empty counts as unset and lets the search go on.
  if (const char* env = std::getenv(kEnvironmentVariable); env != nullptr && env[0] != '\0') {
    std::filesystem::path path = Absolute(env);
    if (!IsFolder(path)) {
      return FileResult<StreamingAssets>::Fail("Streaming assets folder " + path.string() + " (from " +
                                               kEnvironmentVariable + ") is missing");
    }
    return FileResult<StreamingAssets>::Ok(StreamingAssets(path));
  }
  // Collects the rejected places so that the final error can list them.
  std::string tried;
  for (const std::filesystem::path& candidate : Candidates()) {
    if (IsFolder(candidate)) return FileResult<StreamingAssets>::Ok(StreamingAssets(Absolute(candidate)));
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  return FileResult<StreamingAssets>::Fail("Streaming assets folder is missing: looked in " +
                                           (tried.empty() ? std::string("no place") : tried) + "; set " +
                                           kEnvironmentVariable + " to the folder");
}

FileResult<std::filesystem::path> StreamingAssets::Resolve(std::string_view name) const {
  return ResolveInside(_path, name, "streaming assets folder " + _path.string());
}

// False for a refused name and for a folder, not just for a missing file.
bool StreamingAssets::Exists(std::string_view name) const {
  auto file = Resolve(name);
  std::error_code ec;
  return file.ok() && std::filesystem::is_regular_file(file.value(), ec);
}

FileResult<std::string> StreamingAssets::ReadText(std::string_view name) const {
  auto file = Resolve(name);
  // The refusal text already names the file and folder, so it is passed on unchanged.
  if (!file) return FileResult<std::string>::Fail(file.error());
  return ReadTextFile(file.value());
}

const StreamingAssets* StreamingAssets::Shared() { return gShared; }
void StreamingAssets::SetShared(const StreamingAssets* assets) { gShared = assets; }

}  // namespace engine
