#pragma once
// Helpers the props share: the one warning a prop writes when its scene setup is unusable (a
// reference missing or of the wrong kind), the playfield bounds that particles and coins must
// stay in, and finding a prop behind a collider.

#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// Logs "<Type> on \"<object path>\": <problem>; it does nothing" once per `flag`.
void ReportSetupOnce(const engine::Component& prop, bool& flag, std::string_view problem);

// The world-space bounds of `playfield` (a UI element), or of the canvas `prop` is on, widened
// by `margin` on every side. False when there is neither.
bool PlayfieldBounds(const engine::Component& prop, const engine::Handle<engine::GameObject>& playfield,
                     float margin, engine::Rect& out);

// The component T on the object of `collider`, or on the object of the body it belongs to.
template <class T, class C>
T* OnColliderOrBody(C& collider);

}  // namespace game

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

template <class T, class C>
T* OnColliderOrBody(C& collider) {
  if (T* t = collider.GetGameObject().template GetComponent<T>()) return t;
  if (engine::Rigidbody2D* rb = collider.AttachedRigidbody())
    return rb->GetGameObject().template GetComponent<T>();
  return nullptr;
}

}  // namespace game
