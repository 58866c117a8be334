/*
 * Two parallel lists tie each object to its recorded world position by index, so the order of
 * `gameObjectList` must not change between recording and restoring.
 */
#include "game/toolkit/InitialPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

void InitialPosition::SetInitialPosition() {
  for (const auto& h : gameObjectList) {
    // A missing object keeps its slot so that entry i stays object i's.
    const engine::GameObject* go = h.Get();
    initialPositionList.push_back(go ? go->GetTransform().Position().XY() : engine::Vector2{});
  }
}

void InitialPosition::ReturnInitialPosition() {
  // Objects added after the recording have no entry and stay where they are.
  const size_t n = std::min(gameObjectList.size(), initialPositionList.size());
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* go = gameObjectList[i].Get();
    if (!go) continue;
    engine::Transform& t = go->GetTransform();
    t.SetPosition({initialPositionList[i], 0.0f});
    // Read back after the world move, so x and y already allow for the parent; only the local
    // depth is then replaced.
    const engine::Vector3 local = t.LocalPosition();
    t.SetLocalPosition({local.x, local.y, 0.0f});
  }
}

void InitialPosition::Register(engine::TypeBuilder<InitialPosition>& t) {
  t.Field("gameObjectList", &InitialPosition::gameObjectList);
  t.Method("SetInitialPosition", &InitialPosition::SetInitialPosition)
      .Method("ReturnInitialPosition", &InitialPosition::ReturnInitialPosition);
}

}  // namespace game
