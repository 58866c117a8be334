/*
 * Owns the root objects of a scene and creates, moves and finds objects in the trees below them. A
 * root is owned by `_roots` and a child by its parent's list, so creating or adopting an object
 * comes down to placing one unique_ptr. Activation and scene changes go through Lifecycle once the
 * object is in its place.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}

Scene::~Scene() {
  // Normally emptied by the Engine first (so hooks run while everything is alive); this only
  // frees what is left without calling any hook.
  _roots.clear();
}

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent, TransformKind kind, bool active) {
  if (parent && &parent->GetEngine() != &_engine) {
    Log::Error("CreateGameObject \"" + name + "\": the parent \"" + parent->Path() +
               "\" belongs to another engine");
    return nullptr;
  }
  // The parent decides the scene: called on one scene with a parent in another, the object joins
  // the parent's.
  Scene& home = parent ? parent->GetScene() : *this;
  std::unique_ptr<GameObject> owned(new GameObject(home, std::move(name), kind));
  GameObject* g = owned.get();
  g->_parent = parent;
  g->_activeSelf = active;
  // Starts inactive whatever `active` says; ActivateObject below is called only if the parent is
  // active in the hierarchy and not being destroyed.
  g->_activeInHierarchy = false;
  if (parent) {
    parent->_children.push_back(std::move(owned));
  } else {
    home._roots.push_back(std::move(owned));
  }
  if (active && (!parent || parent->ActiveInHierarchy()) && !(parent && parent->_destroying))
    detail::Lifecycle::ActivateObject(g);
  return g;
}

bool Scene::AdoptRoot(GameObject& root) {
  if (&root.GetEngine() != &_engine || root._parent) return false;
  Scene& from = root.GetScene();
  // Already a root here: succeeds without moving it to the end.
  if (&from == this) return true;
  auto it = std::find_if(from._roots.begin(), from._roots.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &root; });
  if (it == from._roots.end()) return false;
  std::unique_ptr<GameObject> owned = std::move(*it);
  // The pointer was moved out first, so the erase removes an empty slot and the object survives.
  from._roots.erase(it);
  _roots.push_back(std::move(owned));
  detail::Lifecycle::SetScene(&root, this);
  return true;
}

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
  GameObject* found = nullptr;
  for (const auto& root : _roots) {
    root->ForEachInSubtree(includeInactive, [&](const GameObject& g) {
      if (found) return true;
      if (g.Name() == name) found = const_cast<GameObject*>(&g);
      return found != nullptr;
    });
    if (found) break;
  }
  return found;
}

GameObject* Scene::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/Canvas/Panel/Button" splits into head "Canvas" and rest "Panel/Button"; a lone "Canvas"
  // leaves rest empty and matches the root itself. Roots may share a name, so a failed search
  // below one goes on to the next.
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& root : _roots) {
    if (root->Name() != head) continue;
    if (rest.empty()) return root.get();
    if (GameObject* found = root->FindChild(rest)) return found;
  }
  return nullptr;
}

}  // namespace engine
