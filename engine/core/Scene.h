#pragma once
// A scene: a named set of root objects. The Engine holds the active scene and a persistent
// scene for objects marked DontDestroyOnLoad; loading a scene destroys the active scene's
// objects and keeps the persistent ones.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  Engine& GetEngine() const { return _engine; }

  // A new object, a root of this scene when parent is null, else the last child of parent
  // (which must belong to this engine). Active by default; to build a subtree before any Awake
  // runs, create its root with active = false, add children and components, set fields, then
  // SetActive(true).
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr,
                               TransformKind kind = TransformKind::Plain, bool active = true);

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
  size_t RootCount() const { return _roots.size(); }

  // Moves `root`, a root of another scene of this engine, to the end of this scene's roots with
  // its whole subtree (no copy; the active flags stay). False when it is no root of its scene.
  bool AdoptRoot(GameObject& root);

  // The first object named `name` anywhere in the scene (depth-first, roots in order).
  GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
  // "Canvas/Panel/Button": from a root name down; inactive objects on the way are followed.
  GameObject* FindByPath(std::string_view path) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : _roots)
      if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void CollectObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& root : _roots) {
      auto found = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), found.begin(), found.end());
    }
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class detail::Lifecycle;

  Engine& _engine;
  std::string _name;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
