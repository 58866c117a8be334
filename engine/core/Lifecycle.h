#pragma once
// Internal to engine/core: the state machine behind Awake/OnEnable/Start/OnDisable/OnDestroy,
// the per-phase component lists and destruction. Not part of the public API.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Engine;

namespace detail {

enum class Phase { FixedUpdate = 0, Update = 1, LateUpdate = 2 };

// One list per phase of the components that are enabled, active, started and (as far as the
// engine knows) override that phase's hook. Removal leaves a null to keep iteration indices
// stable; Compact() closes the gaps at the end of the frame.
class ComponentLists {
 public:
  void Add(Component* c);
  void Remove(Component* c);
  void RemoveFrom(int phase, Component* c);
  void Run(Phase phase);
  void Compact();
  size_t Size(Phase phase) const { return _lists[int(phase)].size(); }

  // Components waiting for Start, by id so that destroyed ones simply drop out.
  std::vector<ObjectId> pendingStarts;

 private:
  template <Phase kPhase>
  void RunPhase();

  std::vector<Component*> _lists[Component::kPhaseCount];
  bool _dirty[Component::kPhaseCount] = {};
};

class Lifecycle {
 public:
  // The component's object is active in the hierarchy: Awake once, then OnEnable if enabled.
  static void Activate(Component* c);
  static void Enable(Component* c);
  static void Disable(Component* c);
  static void ActivateObject(GameObject* g);
  static void DeactivateObject(GameObject* g);
  static void RunStarts(Engine& engine);
  static void DestroyObjectNow(Engine& engine, GameObject* g);
  static void DestroyComponentNow(Engine& engine, Component* c);
  static void SetScene(GameObject* g, Scene* scene);
  static ComponentLists& Lists(Component* c);

  // Runs one hook of `c`, logging (not propagating) what it throws.
  template <class F>
  static void Call(Component* c, const char* hook, F&& f);
  static void LogHookFailure(Component* c, const char* hook, const char* what);

 private:
  static void MarkDestroying(GameObject* g);
  static void CallOnDestroy(GameObject* g);
  static void ReleaseSlots(GameObject* g);
};

template <class F>
void Lifecycle::Call(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookFailure(c, hook, e.what());
  } catch (...) {
    LogHookFailure(c, hook, "unknown exception");
  }
}

}  // namespace detail
}  // namespace engine
