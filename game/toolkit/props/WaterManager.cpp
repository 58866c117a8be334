/*
 * Turns the children of two containers into tracked water and lava particles, and switches them
 * off when they leave the playfield or when enough pairs have been neutralised. Awake fills the
 * particle and body lists side by side and hooks a listener to each particle. After that
 * collisions drive KillInfo, while Update looks for leavers in the same lists. Reaching the goal
 * ends both.
 */
#include "game/toolkit/props/WaterManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeBuilder.h"
#include "game/toolkit/props/PropsSupport.h"
#include "game/toolkit/props/Water.h"

namespace game {

void WaterManager::Awake() {
  if (!waterTran || !rockTran) {
    // Update checks this flag, so a manager with a missing container stays idle and the collision
    // matrix is left alone.
    _broken = true;
    ReportSetupOnce(*this, _reported, !waterTran ? "waterTran is not set" : "rockTran is not set");
    return;
  }
  const int waterLayer = engine::PhysicsLayers::NameToLayer(kWaterLayer);
  const int rockLayer = engine::PhysicsLayers::NameToLayer(kRockLayer);
  auto& world = engine::PhysicsWorld::Of(GetEngine());
  world.SetLayerCollision(waterLayer, waterLayer, waterHitsWater);
  world.SetLayerCollision(rockLayer, rockLayer, rockHitsRock);
  world.SetLayerCollision(waterLayer, rockLayer, waterHitsRock);
  Adopt(*waterTran.Get(), static_cast<int>(WaterType::water), waterLayer, waters, _waterBodies);
  Adopt(*rockTran.Get(), static_cast<int>(WaterType::rock), rockLayer, rocks, _rockBodies);
}

void WaterManager::Adopt(engine::GameObject& container, int type, int layer,
                         std::vector<engine::Handle<Water>>& list,
                         std::vector<engine::Handle<engine::Rigidbody2D>>& bodies) {
  list.clear();
  bodies.clear();
  // The listener holds a handle, not a plain this, so an event raised after the manager is gone
  // does nothing.
  engine::Handle<WaterManager> self(this);
  for (const auto& child : container.Children()) {
    Water* w = child->GetComponent<Water>();
    // A child that already has a Water keeps its own type, even if it differs from the
    // container's; its layer still follows the container.
    if (!w) {
      w = child->AddComponent<Water>();
      w->waterType = static_cast<WaterType>(type);
    }
    child->layer = layer;
    list.emplace_back(w);
    // Added for every child, even one without a body, so that index i means the same particle in
    // both lists.
    bodies.emplace_back(child->GetComponent<engine::Rigidbody2D>());
    w->waterCollisionOther.AddListener([self] {
      if (WaterManager* m = self.Get()) m->KillInfo();
    });
  }
}

void WaterManager::Update() {
  if (_broken || _isKillAll) return;
  // Every few frames is soon enough to notice a drop that left, and keeps hundreds of drops
  // cheap.
  if (_frame++ % kCheckEvery != 0) return;
  engine::Rect bounds;
  // Without bounds there is nothing to leave, so no particle is dropped.
  if (!PlayfieldBounds(*this, playfield, fallMargin, bounds)) return;
  DropLeavers(waters, _waterBodies, bounds);
  DropLeavers(rocks, _rockBodies, bounds);
}

void WaterManager::DropLeavers(std::vector<engine::Handle<Water>>& list,
                               std::vector<engine::Handle<engine::Rigidbody2D>>& bodies,
                               const engine::Rect& bounds) {
  for (size_t i = 0; i < list.size(); ++i) {
    Water* w = list[i].Get();
    // Particles already neutralised or dropped are inactive; skipping them keeps _lost from
    // counting one twice.
    if (!w || !w->GetGameObject().ActiveSelf()) continue;
    engine::Rigidbody2D* rb = i < bodies.size() ? bodies[i].Get() : nullptr;
    const engine::Vector2 p = rb && rb->Body() ? rb->Position() : w->GetTransform().Position().XY();
    if (bounds.Contains(p)) continue;
    w->GetGameObject().SetActive(false);
    ++_lost;
  }
}

void WaterManager::HideAll() {
  if (engine::GameObject* w = waterTran.Get()) w->SetActive(false);
  if (engine::GameObject* r = rockTran.Get()) r->SetActive(false);
}

void WaterManager::KillInfo() {
  if (_isKillAll) return;
  // With aimNum 10, calls one to nine only count and the tenth clears the field. Water::Kill
  // raises the event on one particle of the pair, so a pair counts once.
  if (++curNum < aimNum) return;
  _isKillAll = true;
  for (auto* list : {&waters, &rocks})
    for (const auto& h : *list)
      if (Water* w = h.Get()) w->GetGameObject().SetActive(false);
}

void WaterManager::Register(engine::TypeBuilder<WaterManager>& t) {
  t.Field("waterTran", &WaterManager::waterTran)
      .Field("rockTran", &WaterManager::rockTran)
      .Field("aimNum", &WaterManager::aimNum)
      .Field("curNum", &WaterManager::curNum)
      .Field("playfield", &WaterManager::playfield)
      .Field("fallMargin", &WaterManager::fallMargin)
      .Field("waterHitsWater", &WaterManager::waterHitsWater)
      .Field("rockHitsRock", &WaterManager::rockHitsRock)
      .Field("waterHitsRock", &WaterManager::waterHitsRock);
  t.Method("HideAll", &WaterManager::HideAll).Method("KillInfo", &WaterManager::KillInfo);
}

}  // namespace game
