/*
 * Implements the object tree: each object owns its children and components through unique_ptr,
 * while parent and Transform are plain back pointers. Lookups and paths walk that tree, and
 * changes to active state or components are passed to detail::Lifecycle only when they affect what
 * is active in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, TransformKind kind)
    : _name(std::move(name)), _scene(&scene) {
  std::unique_ptr<Transform> t(kind == TransformKind::Rect ? new RectTransform() : new Transform());
  // The Transform is stored directly instead of through AttachComponent, so no activation runs for
  // it, and it is the first entry in _components.
  t->_gameObject = this;
  // A Transform has no hooks: it is born awake and started and never enters a phase list.
  t->_awoken = true;
  t->_started = true;
  t->_hooks = 0;
  _transform = t.get();
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components, so a child's teardown never sees a half-freed parent.
  _children.clear();
  _components.clear();
}

RectTransform* GameObject::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(_transform);
}

Engine& GameObject::GetEngine() const { return _scene->GetEngine(); }

GameObject* GameObject::Child(size_t index) const {
  return index < _children.size() ? _children[index].get() : nullptr;
}

namespace {

GameObject* FindPath(const std::vector<std::unique_ptr<GameObject>>& level, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Leading slashes are skipped at each level, so "/a//b" finds the same object as "a/b", and "a/"
  // finds a itself. An empty path finds nothing.
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Names need not be unique: try every sibling of that name before giving up.
  for (const auto& child : level) {
    if (child->Name() != head) continue;
    if (rest.empty()) return child.get();
    if (GameObject* found = FindPath(child->Children(), rest)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  return FindPath(_children, nameOrPath);
}

std::string GameObject::Path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = this; g; g = g->_parent) chain.push_back(g);
  std::string path;
  // The chain was gathered from this object up to the root, so it is read backwards to give
  // "Root/Child/Leaf".
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->_name;
  }
  return path;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  // The walk starts at this object, so an object counts as a child of itself.
  for (const GameObject* g = this; g; g = g->_parent)
    if (g == &ancestor) return true;
  return false;
}

GameObject& GameObject::Root() {
  GameObject* g = this;
  while (g->_parent) g = g->_parent;
  return *g;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // The object's own flag is recorded even when nothing else happens. Under an inactive parent,
  // SetActive(true) sets it, but the hierarchy state stays false and no hooks run.
  _activeSelf = active;
  if (_destroying) return;
  const bool parentActive = !_parent || _parent->_activeInHierarchy;
  const bool now = active && parentActive;
  if (now == _activeInHierarchy) return;
  if (now) {
    detail::Lifecycle::ActivateObject(this);
  } else {
    detail::Lifecycle::DeactivateObject(this);
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  // Activation comes last because hooks may run inside it, and they need the owner pointer set and
  // the component already in the list.
  if (_activeInHierarchy && !_destroying) detail::Lifecycle::Activate(raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // A refused Transform is deleted when the parameter goes out of scope, so the caller must not
  // keep a pointer to it.
  if (dynamic_cast<Transform*>(component.get())) {
    Log::Error("AddComponent on \"" + Path() + "\": an object has exactly one Transform");
    return nullptr;
  }
  Component* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

}  // namespace engine
