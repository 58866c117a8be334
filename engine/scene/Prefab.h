#pragma once
// A compiled scene or prefab file: its object tree built once, inactive, in a private scene
// that no frame ever visits, with every field set and every reference and binding resolved.
// Instantiate copies from it through the registry (no JSON, no name lookups per field), so a
// copy costs about what building the objects by hand costs.
//
// A Prefab belongs to the Engine it was compiled for and must not outlive it; the
// ContentLibrary of that engine keeps the ones it loads.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class Prefab {
 public:
  Prefab(Engine& engine, std::string file);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& File() const { return _file; }
  Engine& GetEngine() const { return _engine; }

  // A prefab file has one root; a scene file may have many.
  size_t RootCount() const { return _roots.size(); }
  // The template object (inactive: never activate or modify it).
  GameObject& Root(size_t index = 0) const { return *_roots[index].object; }
  // The root's own active flag from the file (the template copy itself stays inactive).
  bool RootActive(size_t index = 0) const { return _roots[index].active; }

  // Used by the loader while compiling.
  Scene& Storage() { return *_storage; }
  void AddRoot(GameObject* object, bool active) { _roots.push_back({object, active}); }

 private:
  struct RootEntry {
    GameObject* object;
    bool active;
  };
  Engine& _engine;
  std::string _file;
  std::unique_ptr<Scene> _storage;
  std::vector<RootEntry> _roots;
};

}  // namespace engine
