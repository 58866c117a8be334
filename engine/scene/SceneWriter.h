#pragma once
// Writes object trees in the file format the loader reads: only values that differ from the
// defaults, references as paths inside what is written (references outside it become null).

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A prefab file: the object itself at the top.
nlohmann::json WritePrefab(const GameObject& root);
// A scene file: {"objects": [roots...]}.
nlohmann::json WriteScene(const Scene& scene);

}  // namespace engine
