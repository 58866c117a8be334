#pragma once
// A node of the scene tree. A GameObject owns its components and its children; its Scene owns
// the roots. Every object has exactly one Transform (or RectTransform, for UI), created with it
// and destroyed with it.
//
// Create objects through Scene::CreateGameObject / Engine::CreateGameObject, never with new.
// Hold them across frames as Handle<GameObject>, not raw pointers: a raw pointer is valid only
// until the end of the frame in which Destroy was called on it.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;
class Engine;
class Scene;
class Transform;
class RectTransform;

namespace detail {
class Lifecycle;
}

enum class TransformKind { Plain, Rect };

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::string tag = "Untagged";
  int layer = 0;
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& GetTransform() const { return *_transform; }
  // The RectTransform, or nullptr for a plain object.
  RectTransform* GetRectTransform() const;
  Scene& GetScene() const { return *_scene; }
  Engine& GetEngine() const;

  // Tree. Parent is null for a root of the scene.
  GameObject* Parent() const { return _parent; }
  size_t ChildCount() const { return _children.size(); }
  GameObject* Child(size_t index) const;
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
  // A direct child by name, or a path of names ("Panel/Button"); nullptr when missing.
  // Inactive children are found too.
  GameObject* FindChild(std::string_view nameOrPath) const;
  // "Canvas/Panel/Button": the names from the root down to this object.
  std::string Path() const;
  bool IsChildOf(const GameObject& ancestor) const;  // true for itself too
  GameObject& Root();

  // Activation. activeInHierarchy is activeSelf of this object and every ancestor.
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Calls OnDisable/OnEnable (and first-time Awake) on every component whose
  // activeInHierarchy really changes, in this subtree, parents before children.
  void SetActive(bool active);

  // Components -------------------------------------------------------------------------------
  // Constructs T(args...) on this object. On an object active in the hierarchy Awake and
  // OnEnable run before this returns; Start runs before its first Update (next frame when added
  // during Update or later in a frame).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  // For factories that create a component by type name (the reflection registry).
  Component* AddComponent(std::unique_ptr<Component> component);

  // The first component of type T (or derived from it) on this object, enabled or not.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first from this object; objects inactive in the hierarchy are skipped unless
  // includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // True from Destroy() until the object is freed at the end of the frame.
  bool IsDestroyPending() const { return _destroyPending; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Engine;
  friend class detail::Lifecycle;

  GameObject(Scene& scene, std::string name, TransformKind kind);
  void AttachComponent(std::unique_ptr<Component> component);
  template <class F>
  void ForEachInSubtree(bool includeInactive, F&& f) const;

  std::string _name;
  Scene* _scene = nullptr;
  GameObject* _parent = nullptr;
  Transform* _transform = nullptr;  // also components[0]
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<GameObject>> _children;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  bool _destroying = false;
};

template <class F>
void GameObject::ForEachInSubtree(bool includeInactive, F&& f) const {
  if (!includeInactive && !_activeInHierarchy) return;
  if (f(*this)) return;
  for (const auto& child : _children) child->ForEachInSubtree(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : _children)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInSubtree(includeInactive, [&](const GameObject& go) {
    for (const auto& c : go._components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return false;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->_parent) {
    if (!includeInactive && !go->_activeInHierarchy) continue;
    if (auto* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
