/*
 * Makes a uniquely named folder on construction and deletes the whole tree on destruction; the
 * stored path, empty after any failure, tells the destructor whether there is anything to remove.
 */
#include "app/game/replay/ThrowawayFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace game::replay {

ThrowawayFolder::ThrowawayFolder() {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (temp / "tp-replay-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern is the real path only once it succeeds.
  if (mkdtemp(pattern.data())) _path = pattern;
}

ThrowawayFolder::~ThrowawayFolder() {
  if (_path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace game::replay
