/*
 * Moves components through Awake, OnEnable, Start, the per-phase hooks, OnDisable and OnDestroy.
 * Enable puts a started component straight into the phase lists and queues the id of any other;
 * RunStarts later resolves those ids, calls Start and lists what is still enabled. Flags are set
 * before the matching hook runs, because hooks may re-enter this code. Teardown marks the subtree,
 * deactivates it, calls OnDestroy, releases the slots and then frees the memory, while
 * _destroyDepth sends nested requests to engine.Destroy.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::detail {

// ---------------------------------------------------------------------------------------------
// ComponentLists
// ---------------------------------------------------------------------------------------------
void ComponentLists::Add(Component* c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    // Bit p of _hooks says the phase is still wanted, and ~0u in _phaseIndex means not listed, so
    // adding twice leaves one entry.
    if (!(c->_hooks & (1u << p)) || c->_phaseIndex[p] != ~0u) continue;
    c->_phaseIndex[p] = static_cast<uint32_t>(_lists[p].size());
    _lists[p].push_back(c);
  }
}

// A component that is not in list p returns early, which lets Remove try all phases blindly.
void ComponentLists::RemoveFrom(int p, Component* c) {
  uint32_t index = c->_phaseIndex[p];
  if (index == ~0u) return;
  _lists[p][index] = nullptr;
  c->_phaseIndex[p] = ~0u;
  _dirty[p] = true;
}

void ComponentLists::Remove(Component* c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) RemoveFrom(p, c);
}

namespace {

template <Phase kPhase>
void CallHook(Component* c) {
  if constexpr (kPhase == Phase::FixedUpdate) {
    c->FixedUpdate();
  } else if constexpr (kPhase == Phase::Update) {
    c->Update();
  } else {
    c->LateUpdate();
  }
}

constexpr const char* kPhaseNames[] = {"FixedUpdate", "Update", "LateUpdate"};

}  // namespace

template <Phase kPhase>
void ComponentLists::RunPhase() {
  constexpr int p = int(kPhase);
  constexpr uint8_t bit = uint8_t(1u << p);
  std::vector<Component*>& list = _lists[p];
  // Components listed during this loop (enabled by a hook) wait for the next run.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    // Read through the index, not an iterator: a hook may append to this list and move its
    // storage. Null marks an entry removed since the last Compact.
    Component* c = list[i];
    if (!c) continue;
    try {
      CallHook<kPhase>(c);
    } catch (const std::exception& e) {
      Lifecycle::LogHookFailure(c, kPhaseNames[p], e.what());
    } catch (...) {
      Lifecycle::LogHookFailure(c, kPhaseNames[p], "unknown exception");
    }
    // The base hook clears its bit: the type does not use this phase.
    if (list[i] == c && !(c->_hooks & bit)) RemoveFrom(p, c);
  }
}

void ComponentLists::Run(Phase phase) {
  switch (phase) {
    case Phase::FixedUpdate: RunPhase<Phase::FixedUpdate>(); break;
    case Phase::Update: RunPhase<Phase::Update>(); break;
    case Phase::LateUpdate: RunPhase<Phase::LateUpdate>(); break;
  }
}

// Must not run inside RunPhase, since it moves entries. Order is kept: [A, null, B] becomes [A,
// B], and B's _phaseIndex goes from 2 to 1 so that a later RemoveFrom clears the right entry.
void ComponentLists::Compact() {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    if (!_dirty[p]) continue;
    _dirty[p] = false;
    auto& list = _lists[p];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->_phaseIndex[p] = static_cast<uint32_t>(out);
      list[out++] = list[i];
    }
    list.resize(out);
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------
void Lifecycle::LogHookFailure(Component* c, const char* hook, const char* what) {
  Log::Error(std::string("Exception in ") + hook + " of " + c->TypeName() + " on \"" +
             c->GetGameObject().Path() + "\": " + what);
}

ComponentLists& Lifecycle::Lists(Component* c) { return *c->GetEngine()._lists; }

void Lifecycle::Activate(Component* c) {
  if (c->_destroyed) return;
  if (!c->_awoken) {
    // Set before the call, so a re-entrant Activate does not run Awake twice and an Awake that
    // throws is not retried.
    c->_awoken = true;
    Call(c, "Awake", [c] { c->Awake(); });
  }
  // Checked after Awake because that hook may have disabled the component or deactivated its
  // object.
  if (c->_enabled && c->_gameObject->_activeInHierarchy) Enable(c);
}

void Lifecycle::Enable(Component* c) {
  if (c->_onEnabled || c->_destroyed) return;
  c->_onEnabled = true;
  Call(c, "OnEnable", [c] { c->OnEnable(); });
  if (!c->_onEnabled) return;  // OnEnable disabled it again
  if (c->_started) {
    Lists(c).Add(c);
  } else if (!c->_startQueued) {
    // Stays set while the id waits, so disabling and enabling again before RunStarts does not
    // queue it twice.
    c->_startQueued = true;
    Lists(c).pendingStarts.push_back(c->Id());
  }
}

void Lifecycle::Disable(Component* c) {
  if (!c->_onEnabled) return;
  // Cleared and unlisted before OnDisable, so a nested Disable returns at once and an OnDisable
  // that enables the component again is not undone here.
  c->_onEnabled = false;
  Lists(c).Remove(c);
  Call(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::ActivateObject(GameObject* g) {
  g->_activeInHierarchy = true;
  // By index: a hook may add components or children (they get their own lifecycle calls).
  const size_t components = g->_components.size();
  // The first bound leaves out components added by hooks; the second covers a list that shrank
  // meanwhile.
  for (size_t i = 0; i < components && i < g->_components.size(); ++i) {
    Activate(g->_components[i].get());
    if (!g->_activeInHierarchy) return;  // a hook deactivated the object again
  }
  const size_t children = g->_children.size();
  for (size_t i = 0; i < children && i < g->_children.size(); ++i) {
    GameObject* child = g->_children[i].get();
    // A child that is switched off itself keeps its whole subtree inactive; one already activated
    // by a hook is not walked again.
    if (child->_activeSelf && !child->_activeInHierarchy && !child->_destroying)
      ActivateObject(child);
    if (!g->_activeInHierarchy) return;
  }
}

void Lifecycle::DeactivateObject(GameObject* g) {
  // Cleared before any OnDisable runs, which also stops an ActivateObject loop further up the
  // stack for this object.
  g->_activeInHierarchy = false;
  RoutineScheduler& routines = g->GetEngine().Routines();
  routines.StopAllOwnedBy(g->Id());
  for (size_t i = 0; i < g->_components.size(); ++i) {
    Component* c = g->_components[i].get();
    // Done for disabled components too, as Disable returns early for them and would leave their
    // routines running.
    routines.StopAllOwnedBy(c->Id());
    Disable(c);
  }
  for (size_t i = 0; i < g->_children.size(); ++i) {
    GameObject* child = g->_children[i].get();
    if (child->_activeInHierarchy) DeactivateObject(child);
  }
}

void Lifecycle::RunStarts(Engine& engine) {
  ComponentLists& lists = *engine._lists;
  // Starts may add components that need a Start of their own; bounded so that a component
  // adding another in every Start cannot hang the frame.
  std::vector<ObjectId> batch;
  for (int pass = 0; pass < 16 && !lists.pendingStarts.empty(); ++pass) {
    // The batch is empty here, so Starts queued by this pass collect in a fresh list for the next
    // one. Whatever is left after 16 passes stays queued for the next RunStarts.
    batch.swap(lists.pendingStarts);
    for (ObjectId id : batch) {
      auto* c = static_cast<Component*>(Object::Resolve(id));
      if (!c) continue;
      // Cleared before the check below, otherwise a component that is disabled now could never be
      // queued again by Enable.
      c->_startQueued = false;
      if (c->_started || !c->_onEnabled) continue;  // re-queued when enabled again
      c->_started = true;
      Call(c, "Start", [c] { c->Start(); });
      if (c->_onEnabled) lists.Add(c);
    }
    batch.clear();
  }
}

// Covers the whole subtree before any hook runs, so hooks can neither reactivate a doomed child
// through ActivateObject nor start a second teardown of it.
void Lifecycle::MarkDestroying(GameObject* g) {
  g->_destroying = true;
  for (auto& child : g->_children) MarkDestroying(child.get());
}

void Lifecycle::CallOnDestroy(GameObject* g) {
  for (size_t i = 0; i < g->_components.size(); ++i) {
    Component* c = g->_components[i].get();
    if (c->_destroyed) continue;
    // Set first so that OnDestroy runs at most once. A component that never had Awake gets no
    // OnDestroy either.
    c->_destroyed = true;
    if (c->_awoken) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  for (size_t i = 0; i < g->_children.size(); ++i) CallOnDestroy(g->_children[i].get());
}

// Comes after all OnDestroy hooks and before the memory is freed; the order in DestroyObjectNow
// matters.
void Lifecycle::ReleaseSlots(GameObject* g) {
  for (auto& c : g->_components) c->ReleaseSlot();
  for (auto& child : g->_children) ReleaseSlots(child.get());
  g->ReleaseSlot();
}

void Lifecycle::DestroyObjectNow(Engine& engine, GameObject* g) {
  if (g->_destroying) return;
  if (engine._destroyDepth > 0) {  // from inside another teardown: finish that one first
    engine.Destroy(g);
    return;
  }
  ++engine._destroyDepth;
  MarkDestroying(g);
  if (g->_activeInHierarchy) DeactivateObject(g);
  CallOnDestroy(g);
  ReleaseSlots(g);

  // Detach from the owner (parent or scene roots) and free the subtree.
  auto& siblings = g->_parent ? g->_parent->_children : g->_scene->_roots;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [g](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
  std::unique_ptr<GameObject> owned;
  if (it != siblings.end()) {
    // Ownership leaves the vector before the object dies, so destructors run when the sibling list
    // no longer holds it.
    owned = std::move(*it);
    siblings.erase(it);
  }
  owned.reset();
  --engine._destroyDepth;
  // Outside a frame, requests deferred by nested teardowns are handled right here once the
  // outermost one is done.
  if (engine._destroyDepth == 0 && !engine._inFrame) engine.ProcessDestroys();
}

void Lifecycle::DestroyComponentNow(Engine& engine, Component* c) {
  if (c->_destroyed) return;
  GameObject* g = c->_gameObject;
  // GetTransform dereferences _transform unchecked, so the object must keep it for its whole life.
  if (c == g->_transform) {
    Log::Error("Cannot destroy the Transform of \"" + g->Path() + "\"; destroy the object instead");
    return;
  }
  if (engine._destroyDepth > 0) {
    engine.Destroy(c);
    return;
  }
  ++engine._destroyDepth;
  // Same order as for a whole object: routines stop, then OnDisable, then OnDestroy, then the slot
  // and memory go.
  engine.Routines().StopAllOwnedBy(c->Id());
  Disable(c);
  c->_destroyed = true;
  if (c->_awoken) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->ReleaseSlot();
  auto& list = g->_components;
  auto it = std::find_if(list.begin(), list.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  std::unique_ptr<Component> owned;
  if (it != list.end()) {
    owned = std::move(*it);
    list.erase(it);
  }
  owned.reset();
  --engine._destroyDepth;
  if (engine._destroyDepth == 0 && !engine._inFrame) engine.ProcessDestroys();
}

// Each object stores its own scene pointer, so the whole subtree has to be updated.
void Lifecycle::SetScene(GameObject* g, Scene* scene) {
  g->_scene = scene;
  for (auto& child : g->_children) SetScene(child.get(), scene);
}

}  // namespace engine::detail
