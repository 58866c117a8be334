/*
 * Finds the folder that content is loaded from. Candidates lists the possible places in order of
 * preference, and Locate takes the first that is a folder, except that a set environment variable
 * wins unchecked.
 */
#include "engine/files/ContentFolder.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code, a path that cannot be examined counts as no folder instead of throwing.
  return std::filesystem::is_directory(path, ec);
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  const std::string p = path.lexically_normal().string(), f = folder.lexically_normal().string();
  // A separator must follow the prefix: /a/build2 starts with /a/build but is not inside it. A
  // folder is not inside itself either.
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && (f.back() == '/' || p[f.size()] == '/');
}

}  // namespace

std::filesystem::path ContentFolder::ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

std::vector<std::filesystem::path> ContentFolder::Candidates() {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) out.emplace_back(env);
  const std::filesystem::path exe = ExecutableFolder();
  if (!exe.empty()) out.push_back((exe / ".." / "share" / "trickpuzzle" / "content").lexically_normal());
#if defined(TP_BINARY_DIR) && defined(TP_SOURCE_DIR)
  // Comes before the install path, so a program run from its build tree prefers the source tree's
  // content to that copy.
  if (Inside(exe, TP_BINARY_DIR)) out.push_back(std::filesystem::path(TP_SOURCE_DIR) / "content");
#endif
#ifdef TP_INSTALL_CONTENT_DIR
  out.emplace_back(TP_INSTALL_CONTENT_DIR);
#endif
  out.emplace_back("content");
#ifdef TP_SOURCE_DIR
  out.push_back(std::filesystem::path(TP_SOURCE_DIR) / "content");
#endif
  return out;
}

std::filesystem::path ContentFolder::Locate() {
  std::error_code ec;
  const auto candidates = Candidates();
  // The variable is used as given, so that a wrong setting shows as missing content.
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env)
    return std::filesystem::absolute(candidates.front(), ec).lexically_normal();
  for (const auto& c : candidates)
    if (IsFolder(c)) return std::filesystem::absolute(c, ec).lexically_normal();
  // The list is never empty, since "content" is added unconditionally, so back() is valid.
  return std::filesystem::absolute(candidates.back(), ec).lexically_normal();
}

}  // namespace engine
