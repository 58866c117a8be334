/*
 * Two scene objects are compared by distance, and the result is kept in `change` until a consumer
 * clears it. The tests only ever set the mark and the consumers only clear it, so a test must run
 * before its consumer, and a mark left unused stays valid even after the objects move again.
 */
#include "game/toolkit/DragManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/services/VibratorManager.h"

namespace game {

bool DragManager::BothSet() const {
  if (disappear.Get() && appear.Get()) return true;
  engine::Log::Error("DragManager on " + GetGameObject().Name() +
                     ": disappear and appear must both be set to test their distance");
  return false;
}

float DragManager::CheckDistance() const {
  const engine::GameObject* a = disappear.Get();
  const engine::GameObject* b = appear.Get();
  // Infinity fails the LessThan comparison but would pass GreaterThan, so both tests go through
  // BothSet first.
  if (!a || !b) return std::numeric_limits<float>::infinity();
  return engine::Vector2::Distance(a->GetTransform().Position().XY(), b->GetTransform().Position().XY());
}

void DragManager::LessThan() {
  if (!BothSet()) return;
  if (disappear.Get()->ActiveSelf() && CheckDistance() < maxDistance) change = true;
}

void DragManager::GreaterThan() {
  if (!BothSet()) return;
  if (CheckDistance() > maxDistance) change = true;
}

void DragManager::ConvertAction() {
  // `flag` is not set again here, so a later call returns early and leaves `change` set for ToBig.
  if (!change || !flag) return;
  change = false;
  flag = false;
  VibratorManager::Trigger(GetEngine(), 4);
  for (const auto& h : goList)
    if (engine::GameObject* go = h.Get()) go->SetActive(!go->ActiveSelf());
}

void DragManager::ToBig() {
  if (!change) return;
  change = false;
  VibratorManager::Trigger(GetEngine(), 4);
  if (engine::GameObject* d = disappear.Get()) d->SetActive(false);
  if (engine::GameObject* a = appear.Get()) {
    engine::Transform& t = a->GetTransform();
    // The factor applies to the current scale, so repeats compound: with `multiple` 1.5, a scale
    // of 1 becomes 1.5, then 2.25.
    t.SetLocalScale(t.LocalScale() * multiple);
  }
}

void DragManager::Register(engine::TypeBuilder<DragManager>& t) {
  t.Field("disappear", &DragManager::disappear)
      .Field("appear", &DragManager::appear)
      .Field("goList", &DragManager::goList)
      .Field("maxDistance", &DragManager::maxDistance)
      .Field("multiple", &DragManager::multiple)
      .Field("change", &DragManager::change)
      .Field("flag", &DragManager::flag);
  t.Method("LessThan", &DragManager::LessThan)
      .Method("GreaterThan", &DragManager::GreaterThan)
      .Method("ConvertAction", &DragManager::ConvertAction)
      .Method("ToBig", &DragManager::ToBig);
}

}  // namespace game
