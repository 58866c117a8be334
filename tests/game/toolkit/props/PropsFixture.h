#pragma once
// The toolkit fixture with a physics world stepped once per frame (dt 0.02) and helpers that
// build a pin-and-water playfield from UI elements: floors, walls, characters, drops, coins.

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/toolkit/props/Coins.h"
#include "game/toolkit/props/People.h"
#include "game/toolkit/props/PropsComponents.h"
#include "game/toolkit/props/WaterManager.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game::testing {

class PropsFixture : public ToolkitFixture {
 protected:
  PropsFixture() {
    RegisterPropsComponents();
    d.dt = 0.02;
    engine::PhysicsWorld::Of(d.engine);
  }

  engine::GameObject* Static(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                             const char* tag = nullptr, engine::GameObject* parent = nullptr) {
    auto* go = Element(name, at, size, parent);
    if (tag) go->tag = tag;
    go->AddComponent<engine::BoxCollider2D>();
    return go;
  }
  engine::GameObject* Floor(float y = -400, float width = 2000) {
    return Static("Floor", {0, y}, {width, 40});
  }

  // A character standing on its feet at `at` (built inactive so that Awake sees the fields).
  People* Person(const std::string& name, PeopleType type, engine::Vector2 at,
                 Status status = Status::WalkRight) {
    auto* go = d.engine.CreateGameObject(name, canvas, engine::TransformKind::Rect, false);
    go->GetRectTransform()->anchoredPosition = at;
    go->GetRectTransform()->sizeDelta = {100, 160};
    go->AddComponent<engine::Image>();
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->constraints = engine::kFreezeRotation;
    go->AddComponent<engine::BoxCollider2D>();
    auto* p = go->AddComponent<People>();
    p->peopleType = type;
    p->curStatus = status;
    p->isStartWalk = true;
    // What reaches the coins: a trigger a little larger than the body.
    auto* reach = d.engine.CreateGameObject("Reach", go, engine::TransformKind::Rect);
    reach->GetRectTransform()->sizeDelta = {120, 170};
    reach->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    go->SetActive(true);
    return p;
  }

  // A drop with a body, under `container`.
  engine::GameObject* Drop(engine::GameObject* container, engine::Vector2 at, float radius = 20) {
    auto* go = d.engine.CreateGameObject("Drop", container, engine::TransformKind::Rect);
    go->GetRectTransform()->anchoredPosition = at;
    go->GetRectTransform()->sizeDelta = {2 * radius, 2 * radius};
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Rigidbody2D>()->gravityScale = 100;
    go->AddComponent<engine::CircleCollider2D>();
    return go;
  }
  engine::GameObject* Container(const std::string& name) {
    auto* go = d.engine.CreateGameObject(name, canvas, engine::TransformKind::Rect, false);
    go->GetRectTransform()->sizeDelta = {1080, 1920};
    return go;
  }

  static float X(const engine::Component* c) {
    return c->GetGameObject().GetRectTransform()->anchoredPosition.x;
  }
};

}  // namespace game::testing
