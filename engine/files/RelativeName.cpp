/*
 * Turns a relative name into a full path by checking its text alone, so a file that does not exist
 * yet resolves too.
 */
#include "engine/files/RelativeName.h"

#include <string>

namespace engine {

FileResult<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name,
                                                std::string_view folderLabel) {
  auto refuse = [&](std::string_view why) {
    return FileResult<std::filesystem::path>::Fail("File name \"" + std::string(name) + "\" in the " +
                                                   std::string(folderLabel) + " is refused: " +
                                                   std::string(why));
  };
  if (name.empty()) return refuse("it is empty");
  // A NUL would cut the path short once it is passed on as a C string.
  if (name.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
  std::filesystem::path relative{std::string(name)};
  if (relative.is_absolute() || name.front() == '/') return refuse("expected a name relative to the folder");
  // Runs before normalising, which would turn "a/../b" into "b" and hide the "..".
  for (const auto& part : relative) {
    if (part == "..") return refuse("\"..\" would leave the folder");
  }
  // "a/./b" becomes "a/b"; "./" becomes "." and is refused.
  std::filesystem::path normal = relative.lexically_normal();
  if (normal.empty() || normal == ".") return refuse("it names the folder itself");
  return FileResult<std::filesystem::path>::Ok(folder / normal);
}

}  // namespace engine
