/*
 * Compares the tag of whatever the object collides with and passes a match on as an event set up
 * in the scene data.
 */
#include "game/toolkit/props/TriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

void TriggerEvent::OnCollisionEnter(const engine::Collision2D& collision) {
  // An empty tagName switches the trigger off.
  if (!tagName.empty() && collision.otherCollider->GetGameObject().CompareTag(tagName))
    tagCollisonEvent.Invoke();
}

void TriggerEvent::Register(engine::TypeBuilder<TriggerEvent>& t) {
  t.Field("tagName", &TriggerEvent::tagName).Field("tagCollisonEvent", &TriggerEvent::tagCollisonEvent);
}

}  // namespace game
