#pragma once
// A fresh folder under the system temporary folder, removed with everything in it when this
// object goes. Path() is empty when the folder could not be made.

#include <filesystem>

namespace game::replay {

class ThrowawayFolder {
 public:
  ThrowawayFolder();
  ~ThrowawayFolder();
  ThrowawayFolder(const ThrowawayFolder&) = delete;
  ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace game::replay
