#pragma once
// Find-or-create access to the one component of type T in the running scene.
//
//   class SoundManager : public engine::Component, public MonoSingleton<SoundManager> { ... };
//   SoundManager::Instance()->Play(...);
//
// The instance is held by handle: once its object is destroyed (a scene change) the next
// Instance() finds or creates a fresh one.

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

template <class T>
class MonoSingleton {
 public:
  static T* Instance() {
    if (T* t = Current()) return t;
    std::lock_guard<std::mutex> guard(_lock);
    if (T* t = Current()) return t;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    T* found = engine->FindObjectOfType<T>();
    if (!found) found = engine->CreateGameObject("TempObj")->template AddComponent<T>();
    _instance = engine::ObjectHandle(found);
    return found;
  }

 protected:
  static T* Current() { return engine::Handle<T>::FromId(_instance.Id()).Get(); }

  // Untyped, so that the base can be declared while T is still incomplete.
  static inline engine::ObjectHandle _instance;
  static inline std::mutex _lock;
};

}  // namespace game
