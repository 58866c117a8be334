#pragma once
// The frame loop. One Engine owns the scenes, the clock, routines, timers, the main-thread
// dispatcher and the frame hooks through which other subsystems (input, physics, tweens,
// rendering) take part in each frame without the core knowing them.
//
// Step(dt), one frame, in this order:
//   1. input events   dispatcher jobs, then InputEvents hooks (FrameInput() holds the events
//                     queued since the last frame), then focus changes (OnApplicationFocus)
//   2. fixed steps    pending Starts; then while 0.02 s of scaled time is available (capped):
//                     PhysicsStep hooks, ContactCallbacks hooks, FixedUpdate
//   3. Update         pending Starts first (components added from here on start next frame)
//   4. routines       5. timers       6. Tweens hooks       7. LateUpdate       8. Render hooks
//   9. end of frame   deferred destroys, EndOfFrame hooks, then a requested scene load
//
// Main thread only, except MainThreadDispatcher::Post.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimerService.h"

namespace engine {

enum class FramePhase { InputEvents, PhysicsStep, ContactCallbacks, Tweens, Render, EndOfFrame };

struct HookId {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
};

// A per-engine service owned by the Engine (a physics world, the tween manager, the renderer).
// Subsystems are destroyed after every scene object, in reverse order of creation, so
// components may use them in OnDestroy.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
};

namespace detail {
class ComponentLists;
class Lifecycle;
}  // namespace detail

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine most recently created (or stepped) on this process; for code that has no
  // object to ask. Null when none is alive.
  static Engine* Current();

  // Runs one frame of `dt` real seconds (negative counts as 0).
  void Step(double dt);

  Time& GetTime() { return _time; }
  const Time& GetTime() const { return _time; }
  TimerService& Timers() { return _timers; }
  RoutineScheduler& Routines() { return _routines; }
  MainThreadDispatcher& Dispatcher() { return *_dispatcher; }
  // For worker threads that may outlive the engine.
  std::shared_ptr<MainThreadDispatcher> DispatcherPtr() { return _dispatcher; }

  // Input: queued events are delivered in the next frame's input-events phase.
  void PushInput(InputEvent event);
  // The events of the current frame (valid during the frame, after the input phase began).
  const std::vector<InputEvent>& FrameInput() const { return _frameInput; }

  // Hooks run in `order` (lower first; ties in the order added). A hook may add or remove
  // hooks; changes apply from the next run of that phase.
  HookId AddHook(FramePhase phase, std::function<void(Engine&)> hook, int order = 0);
  void RemoveHook(HookId hook);

  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    _subsystemIndex[std::type_index(typeid(T))] = owned.get();
    _subsystems.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetSubsystem() const {
    auto it = _subsystemIndex.find(std::type_index(typeid(T)));
    return it == _subsystemIndex.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Scenes -----------------------------------------------------------------------------------
  Scene& ActiveScene() { return *_activeScene; }
  // Holds the objects marked DontDestroyOnLoad.
  Scene& PersistentScene() { return *_persistentScene; }
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr,
                               TransformKind kind = TransformKind::Plain, bool active = true) {
    return parent ? parent->GetScene().CreateGameObject(std::move(name), parent, kind, active)
                  : _activeScene->CreateGameObject(std::move(name), nullptr, kind, active);
  }
  // Moves the object's root into the persistent scene, so it survives scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // Fills a freshly created, empty active scene named `name`; returns false when there is no
  // such scene (the load then leaves the empty scene and logs an error).
  using SceneLoader = std::function<bool(Scene& scene, std::string_view name)>;
  void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
  // Replaces the active scene at the end of the current frame (immediately when called outside
  // a frame): the old scene's objects are destroyed (OnDisable, OnDestroy), the persistent ones
  // stay, then the loader fills the new scene.
  void LoadScene(std::string name);
  bool LoadSceneNow(std::string name);

  // Both scenes, active first.
  GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
  GameObject* FindByPath(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (auto* t = _activeScene->FindObjectOfType<T>(includeInactive)) return t;
    return _persistentScene->FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    _activeScene->CollectObjectsOfType(out, includeInactive);
    _persistentScene->CollectObjectsOfType(out, includeInactive);
    return out;
  }

  // Destruction ------------------------------------------------------------------------------
  // At the end of this frame: OnDisable then OnDestroy on the object's components and all its
  // children's, then freed. Destroying the Transform alone is refused (destroy the object).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // After `seconds` of scaled time (an owner-less timer holding a handle).
  void Destroy(GameObject* object, double seconds);
  // At once. For tests, tools and loaders; never on an object whose hook is running.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  bool InFrame() const { return _inFrame; }

  // Frame demand, for a loop that sleeps while nothing happens. A subsystem that needs frames
  // at the display's rate while it works (a running tween, an awake body, a live particle)
  // adds an activity that answers whether it works now.
  uint64_t AddActivity(std::function<bool()> busy);
  void RemoveActivity(uint64_t id);
  // Asks for the next frame to run without waiting (main thread; cleared by Step).
  void RequestFrame() { _frameRequested = true; }
  // True when the next Step has work whatever the clock says: a requested frame, queued input
  // or jobs, components waiting for Start, a scene load, or a busy activity.
  bool WantsFrame() const;
  // Real seconds until the next timer or routine wait comes due: 0 when one is due or a routine
  // waits on a condition only polling can tell, +inf when nothing is scheduled.
  double SecondsUntilDue() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;
  friend class Transform;
  friend class detail::Lifecycle;

  static constexpr int kPhaseCount = 6;
  struct Hook {
    uint64_t id;
    int order;
    bool removed;
    std::function<void(Engine&)> fn;
  };
  void RunHooks(FramePhase phase);
  void ProcessDestroys();
  void DeliverFocus(bool focus);

  Time _time;
  RoutineScheduler _routines;
  TimerService _timers;
  std::shared_ptr<MainThreadDispatcher> _dispatcher;
  std::unique_ptr<detail::ComponentLists> _lists;
  std::unique_ptr<Scene> _activeScene;
  std::unique_ptr<Scene> _persistentScene;
  std::vector<std::unique_ptr<Subsystem>> _subsystems;
  std::unordered_map<std::type_index, Subsystem*> _subsystemIndex;
  std::vector<Hook> _hooks[kPhaseCount];       // sorted by order
  std::vector<Hook> _addedHooks[kPhaseCount];  // added while the phase runs
  int _hookDepth[kPhaseCount] = {};
  uint64_t _nextHookId = 1;
  std::vector<InputEvent> _pendingInput;
  std::vector<InputEvent> _frameInput;
  std::vector<ObjectId> _destroyQueue;
  SceneLoader _sceneLoader;
  std::string _pendingScene;
  bool _sceneLoadRequested = false;
  bool _frameRequested = false;
  std::vector<std::pair<uint64_t, std::function<bool()>>> _activities;
  uint64_t _nextActivityId = 1;
  bool _inFrame = false;
  int _destroyDepth = 0;
  bool _processingDestroys = false;
};

// Free forms of the destroy calls, for code that holds only the object.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
