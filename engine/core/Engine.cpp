/*
 * Drives the frame and the teardown around it. Step takes in queued input, runs the phases in a
 * fixed order and leaves deferred destroys and scene replacement to the end, so an object passed
 * to Destroy survives the phases still to run. Work that would disturb a running loop is parked:
 * hooks added during their own phase wait in _addedHooks, destroys wait as ids in _destroyQueue,
 * and a scene name waits in _pendingScene. The _inFrame flag rejects a nested Step and decides
 * whether LoadScene acts at once or is deferred.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine()
    : _routines(_time),
      _timers(_time),
      _dispatcher(std::make_shared<MainThreadDispatcher>()),
      _lists(std::make_unique<detail::ComponentLists>()),
      _activeScene(std::make_unique<Scene>(*this, "Main")),
      _persistentScene(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
  g_current = this;
}

Engine::~Engine() {
  // Routines stop and the dispatcher closes before any object is torn down, so neither resumes
  // work against a half-destroyed scene.
  _routines.StopAll();
  _dispatcher->Close();
  // Every object gets OnDisable/OnDestroy while the subsystems it may use still exist.
  for (Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
    while (!scene->_roots.empty()) {
      GameObject* root = scene->_roots.back().get();
      DestroyImmediate(root);
      // If DestroyImmediate left the root in place, popping it here guarantees progress. The old
      // pointer is only compared, not dereferenced, since the object may already be freed.
      if (!scene->_roots.empty() && scene->_roots.back().get() == root) scene->_roots.pop_back();
    }
  }
  // OnDestroy hooks may have queued further destroys; they are flushed while the subsystems still
  // exist.
  ProcessDestroys();
  _timers.CancelAll();
  while (!_subsystems.empty()) _subsystems.pop_back();
  _subsystemIndex.clear();
  // With engines A then B created, destroying A leaves B current. Destroying B clears the pointer
  // even if A is alive, until A steps again.
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------
void Engine::Step(double dt) {
  if (_inFrame) {
    Log::Error("Engine::Step called from inside a frame; ignored");
    return;
  }
  g_current = this;
  _inFrame = true;
  _frameRequested = false;
  _time.BeginFrame(dt);

  // 1. Input events.
  _dispatcher->Drain();
  // The swap hands over the queued events and the clear drops last frame's. With nothing queued
  // but old events present it still runs, so FrameInput() becomes empty instead of repeating them.
  if (!_frameInput.empty() || !_pendingInput.empty()) {
    _frameInput.swap(_pendingInput);
    _pendingInput.clear();
  }
  RunHooks(FramePhase::InputEvents);
  // Events pushed by a focus handler go to _pendingInput, so this loop's vector does not change
  // under it.
  for (const InputEvent& e : _frameInput) {
    if (e.type == InputEventType::FocusGained) DeliverFocus(true);
    if (e.type == InputEventType::FocusLost) DeliverFocus(false);
  }

  // 2. Fixed steps.
  detail::Lifecycle::RunStarts(*this);
  const double fixed = Time::kFixedStep;
  int steps = 0;
  // The 1e-9 tolerance lets an accumulator that rounding left just short of 0.02 still count as a
  // full step. The subtraction can then leave a tiny negative remainder, which is reset to zero
  // after the loop.
  while (_time._fixedAccumulator + 1e-9 >= fixed && steps < Time::kMaxFixedStepsPerFrame) {
    _time._fixedAccumulator -= fixed;
    _time._inFixedStep = true;
    RunHooks(FramePhase::PhysicsStep);
    RunHooks(FramePhase::ContactCallbacks);
    _lists->Run(detail::Phase::FixedUpdate);
    // Advanced after the callbacks, so during a step the fixed time still reads as the step's
    // beginning.
    _time._fixedTime += fixed;
    _time._inFixedStep = false;
    ++steps;
  }
  // Reached only when the step cap ended the loop. Whole steps of backlog are dropped and the
  // fraction kept: 0.05 left over becomes 0.01, so a long stall does not carry into later frames.
  if (_time._fixedAccumulator >= fixed) _time._fixedAccumulator = std::fmod(_time._fixedAccumulator, fixed);
  if (_time._fixedAccumulator < 0.0) _time._fixedAccumulator = 0.0;

  // 3. Update: components added from here on start next frame.
  detail::Lifecycle::RunStarts(*this);
  _lists->Run(detail::Phase::Update);

  // 4-8.
  _routines.Tick();
  _timers.Tick();
  RunHooks(FramePhase::Tweens);
  _lists->Run(detail::Phase::LateUpdate);
  RunHooks(FramePhase::Render);

  // 9. End of frame.
  ProcessDestroys();
  // Hooks here run after the frame's queued destroys; the second pass takes care of what those
  // hooks queue themselves.
  RunHooks(FramePhase::EndOfFrame);
  ProcessDestroys();
  _lists->Compact();
  // Must be cleared before the load below, because LoadSceneNow refuses to run inside a frame.
  _inFrame = false;
  if (_sceneLoadRequested) {
    _sceneLoadRequested = false;
    LoadSceneNow(std::exchange(_pendingScene, {}));
  }
}

void Engine::PushInput(InputEvent event) { _pendingInput.push_back(std::move(event)); }

uint64_t Engine::AddActivity(std::function<bool()> busy) {
  // Ids start at 1, so 0 can tell the caller that nothing was registered.
  if (!busy) return 0;
  _activities.emplace_back(_nextActivityId, std::move(busy));
  return _nextActivityId++;
}

void Engine::RemoveActivity(uint64_t id) {
  std::erase_if(_activities, [id](const auto& a) { return a.first == id; });
}

bool Engine::WantsFrame() const {
  if (_frameRequested || !_pendingInput.empty() || _sceneLoadRequested || _dispatcher->Pending() > 0 ||
      !_lists->pendingStarts.empty())
    return true;
  // Activities are asked only when the cheaper checks found nothing, and the first busy one ends
  // the search, so a callback must not rely on being polled.
  for (const auto& [id, busy] : _activities)
    if (busy()) return true;
  return false;
}

double Engine::SecondsUntilDue() const {
  return std::min(_timers.SecondsUntilDue(), _routines.SecondsUntilDue());
}

void Engine::DeliverFocus(bool focus) {
  // Targets are gathered as handles before any hook runs, because a hook may destroy, disable or
  // move objects and so change the containers being walked. Each one is checked again just before
  // its call.
  std::vector<Handle<Component>> targets;
  for (Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
    for (const auto& root : scene->_roots) {
      root->ForEachInSubtree(false, [&](const GameObject& g) {
        for (const auto& c : g.Components())
          if (c->_onEnabled) targets.emplace_back(c.get());
        return false;
      });
    }
  }
  for (const auto& h : targets) {
    Component* c = h.Get();
    if (c && c->_onEnabled)
      detail::Lifecycle::Call(c, "OnApplicationFocus", [c, focus] { c->OnApplicationFocus(focus); });
  }
}

// ---------------------------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------------------------
HookId Engine::AddHook(FramePhase phase, std::function<void(Engine&)> hook, int order) {
  if (!hook) return {};
  auto& list = _hooks[int(phase)];
  Hook h{_nextHookId++, order, false, std::move(hook)};
  // Inserting into the list while RunHooks is in it could move the very function being executed,
  // so the hook waits in _addedHooks until the next run of the phase.
  if (_hookDepth[int(phase)] > 0) {
    _addedHooks[int(phase)].push_back(std::move(h));
  } else {
    // upper_bound places the hook after its equals: adding order 0 to orders 0, 0, 5 inserts at
    // index 2, which keeps ties in the order added.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Hook& x) { return o < x.order; });
    list.insert(at, std::move(h));
  }
  return {_nextHookId - 1};
}

void Engine::RemoveHook(HookId hook) {
  for (int p = 0; p < kPhaseCount; ++p) {
    for (auto* list : {&_hooks[p], &_addedHooks[p]}) {
      for (auto& h : *list) {
        if (h.id != hook.id) continue;
        // During a run the hook is only marked, so indices stay valid and the running function is
        // not destroyed. RunHooks skips marked hooks and erases them once the depth returns to
        // zero. Both lists are searched, so a hook still waiting to be merged can be removed too.
        h.removed = true;
        if (_hookDepth[p] == 0) std::erase_if(*list, [](const Hook& x) { return x.removed; });
        return;
      }
    }
  }
}

void Engine::RunHooks(FramePhase phase) {
  const int p = int(phase);
  auto& list = _hooks[p];
  if (list.empty() && _addedHooks[p].empty()) return;
  if (_hookDepth[p] == 0 && !_addedHooks[p].empty()) {
    for (auto& h : _addedHooks[p]) {
      if (h.removed) continue;
      auto at = std::upper_bound(list.begin(), list.end(), h.order,
                                 [](int o, const Hook& x) { return o < x.order; });
      list.insert(at, std::move(h));
    }
    _addedHooks[p].clear();
  }
  ++_hookDepth[p];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].removed) continue;
    // Each hook is guarded separately, so one that throws does not keep the later ones from
    // running or the depth count from being restored.
    try {
      list[i].fn(*this);
    } catch (const std::exception& e) {
      Log::Error(std::string("Frame hook failed: ") + e.what());
    } catch (...) {
      Log::Error("Frame hook failed: unknown exception");
    }
  }
  if (--_hookDepth[p] == 0) std::erase_if(list, [](const Hook& x) { return x.removed; });
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------
void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.Root();
  if (&root != &object)
    Log::Warning("DontDestroyOnLoad on \"" + object.Path() + "\" keeps its root \"" + root.Name() +
                 "\"");
  if (&root.GetScene() == _persistentScene.get()) return;
  auto& from = root._scene->_roots;
  auto it = std::find_if(from.begin(), from.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &root; });
  if (it == from.end()) return;
  // Only the owning pointer changes vectors; the object keeps its address, so `root` stays valid
  // across the erase.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  _persistentScene->_roots.push_back(std::move(owned));
  detail::Lifecycle::SetScene(&root, _persistentScene.get());
}

void Engine::LoadScene(std::string name) {
  if (!_inFrame) {
    LoadSceneNow(std::move(name));
    return;
  }
  // A later request in the same frame overwrites the name, so only the last scene asked for is
  // loaded.
  _pendingScene = std::move(name);
  _sceneLoadRequested = true;
}

bool Engine::LoadSceneNow(std::string name) {
  if (_inFrame) {
    Log::Error("LoadSceneNow \"" + name + "\" called inside a frame; use LoadScene");
    return false;
  }
  // The new scene is installed before the old one is emptied, so ActiveScene() already refers to
  // the new one while the old objects' OnDestroy hooks run.
  std::unique_ptr<Scene> old = std::move(_activeScene);
  _activeScene = std::make_unique<Scene>(*this, name);
  while (!old->_roots.empty()) {
    GameObject* root = old->_roots.front().get();
    DestroyImmediate(root);
    // A root whose teardown was refused (never expected) must not spin this loop.
    if (!old->_roots.empty() && old->_roots.front().get() == root) old->_roots.erase(old->_roots.begin());
  }
  ProcessDestroys();
  old.reset();
  if (!_sceneLoader) {
    Log::Error("No scene loader is set; scene \"" + name + "\" starts empty");
    return false;
  }
  // A std::exception from the loader leaves this false, so both messages are logged. Whatever the
  // loader had already created stays in the active scene.
  bool ok = false;
  try {
    ok = _sceneLoader(*_activeScene, name);
  } catch (const std::exception& e) {
    Log::Error("Loading scene \"" + name + "\" failed: " + e.what());
  }
  if (!ok) Log::Error("Scene \"" + name + "\" could not be loaded");
  return ok;
}

GameObject* Engine::FindByName(std::string_view name, bool includeInactive) const {
  if (auto* g = _activeScene->FindByName(name, includeInactive)) return g;
  return _persistentScene->FindByName(name, includeInactive);
}

GameObject* Engine::FindByPath(std::string_view path) const {
  if (auto* g = _activeScene->FindByPath(path)) return g;
  return _persistentScene->FindByPath(path);
}

// ---------------------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------------------
void Engine::Destroy(GameObject* object) {
  if (!object || object->_destroyPending || object->_destroying) return;
  object->_destroyPending = true;
  // The id is queued, not the pointer, because the object may be freed earlier, for instance along
  // with its parent.
  _destroyQueue.push_back(object->Id());
}

void Engine::Destroy(Component* component) {
  if (!component || component->_destroyed) return;
  if (component == &component->GetGameObject().GetTransform()) {
    Log::Error("Cannot destroy the Transform of \"" + component->GetGameObject().Path() +
               "\"; destroy the object instead");
    return;
  }
  _destroyQueue.push_back(component->Id());
}

void Engine::Destroy(GameObject* object, double seconds) {
  if (!object) return;
  Handle<GameObject> target(object);
  // The timer only queues the destroy. Timers tick before the end of the frame, so the object goes
  // in the same frame the timer fires.
  _timers.After(seconds, [this, target] {
    if (GameObject* g = target.Get()) Destroy(g);
  });
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object) detail::Lifecycle::DestroyObjectNow(*this, object);
}

void Engine::DestroyImmediate(Component* component) {
  if (component) detail::Lifecycle::DestroyComponentNow(*this, component);
}

void Engine::ProcessDestroys() {
  // A nested call returns at once; what it would have handled stays queued for the outer loop's
  // next pass.
  if (_processingDestroys) return;
  _processingDestroys = true;
  // OnDestroy may destroy more; bounded so a component that always does cannot hang.
  std::vector<ObjectId> batch;
  for (int pass = 0; pass < 16 && !_destroyQueue.empty(); ++pass) {
    // Swapping empties the queue, so destroys requested by hooks collect for the next pass: if A's
    // OnDestroy queues B, A goes in one pass and B in the next. Anything left after 16 passes
    // waits for the next call.
    batch.swap(_destroyQueue);
    for (ObjectId id : batch) {
      // A null result fails both casts, so that id is skipped.
      Object* o = Object::Resolve(id);
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        detail::Lifecycle::DestroyObjectNow(*this, g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        detail::Lifecycle::DestroyComponentNow(*this, c);
      }
    }
    batch.clear();
  }
  _processingDestroys = false;
}

void Destroy(GameObject* object) {
  if (object) object->GetEngine().Destroy(object);
}
void Destroy(Component* component) {
  if (component) component->GetEngine().Destroy(component);
}
void DestroyImmediate(GameObject* object) {
  if (object) object->GetEngine().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
  if (component) component->GetEngine().DestroyImmediate(component);
}

}  // namespace engine
