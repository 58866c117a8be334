#pragma once
// The base of every behaviour attached to a GameObject.
//
// Lifecycle (called by the engine, never by game code):
//   Awake        once, when the component exists on an object that is active in the hierarchy
//                (at AddComponent, or at the object's first activation if it starts inactive)
//   OnEnable     each time it becomes enabled and active in the hierarchy (right after Awake
//                the first time)
//   Start        once, before its first FixedUpdate/Update; a component added during a frame's
//                Update (or later in that frame) starts on the NEXT frame
//   FixedUpdate  every fixed step (0.02 s of scaled time)
//   Update       once per frame
//   LateUpdate   once per frame, after routines, timers and tweens
//   OnDisable    each time it stops being enabled and active in the hierarchy (also on destroy)
//   OnDestroy    once, when destroyed (only if Awake ran)
//   OnApplicationFocus(bool)  when the window gains or loses focus
//
// Override only the hooks you need, at any access level. The engine keeps a list per phase
// and drops a component from a phase the first time the base (empty) hook runs, so an unused
// hook costs one call in total. Never call Component::Update() (or another base hook) from an
// override: it marks the hook unused.
//
// Exceptions thrown by a hook are caught at the hook, logged with the type and object name,
// and the frame goes on.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Time;

namespace detail {
class ComponentLists;
class Lifecycle;
}  // namespace detail

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const Time& GetTime() const;
  // The object's name (components have no name of their own).
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  // Calls OnEnable/OnDisable when this changes whether the component is active and enabled.
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // The type name used in logs; the reflection registry overrides it with the registered name.
  virtual std::string TypeName() const;

  // Looks the type up on this component's object (see GameObject).
  template <class T>
  T* GetComponent() const;

  // Routines: started at once (runs until its first co_await), then resumed by the frame loop.
  // They die unrun when this object is destroyed or deactivated; disabling only the
  // component leaves them running. Starting on an inactive object logs a warning and returns
  // a null handle.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle routine);
  void StopAllCoroutines();

  // Hooks, public so that tests and tools can name them; the engine is the only caller.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

  // Components of one size are allocated next to each other (see ComponentPool.h); sized
  // delete returns the block to its class, which the virtual destructor makes exact.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
  }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class detail::ComponentLists;
  friend class detail::Lifecycle;

  enum : uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4 };
  static constexpr int kPhaseCount = 3;

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _startQueued = false;
  bool _onEnabled = false;  // between OnEnable and OnDisable
  bool _destroyed = false;  // OnDestroy ran or is running
  uint8_t _hooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
  uint32_t _phaseIndex[kPhaseCount] = {~0u, ~0u, ~0u};
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
