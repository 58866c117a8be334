#pragma once
// Loads every scene (<root>/scenes/**.json) and prefab (<root>/prefabs/**.json) of a content
// folder with a throw-away engine and reports every problem with its file and JSON path. Other
// JSON files of the folder are not scene data and are left alone.

#include <filesystem>

#include "engine/scene/ContentError.h"

namespace engine {

struct ContentCheckResult {
  size_t scenes = 0;
  size_t prefabs = 0;
  ContentErrors errors;
  bool Ok() const { return errors.empty(); }
};

// The component types must be registered before (the app's RegisterXxxComponents calls).
ContentCheckResult CheckContent(const std::filesystem::path& root);
// Checks one scene or prefab file alone (and the prefabs it places). `root` is its content folder;
// empty: the folder above the nearest "scenes" or "prefabs" folder holding the file.
ContentCheckResult CheckContentFile(const std::filesystem::path& file, std::filesystem::path root = {});

}  // namespace engine
