#pragma once
// A component that exists once for the whole run and survives scene loads. The first one
// created wins; any later one destroys its own object at creation.
//
//   class AdService : public PersistentSingleton<AdService> {
//     void Awake() override { PersistentSingleton::Awake(); ...own set-up... }
//   };
//
// A subclass that overrides Awake runs the base first. `_enabled` tells the surviving
// instance apart from a duplicate that is about to go.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

template <class T>
class PersistentSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = Current()) return t;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    T* found = engine->FindObjectOfType<T>();
    // A created instance registers itself in its Awake, which AddComponent runs at once.
    if (!found) found = engine->CreateGameObject("PersistentSingleton")->template AddComponent<T>();
    if (!Current()) _instance = engine::ObjectHandle(found);
    return Current();
  }

  bool IsEnabledInstance() const { return _enabled; }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* current = Current();
    if (!current) {
      _instance = engine::ObjectHandle(self);
      GetEngine().DontDestroyOnLoad(GetGameObject());
      _enabled = true;
    } else if (current != self) {
      GetEngine().Destroy(&GetGameObject());
    }
  }

  static T* Current() { return engine::Handle<T>::FromId(_instance.Id()).Get(); }

  // Untyped, so that the base can be declared while T is still incomplete.
  static inline engine::ObjectHandle _instance;
  bool _enabled = false;
};

}  // namespace game
