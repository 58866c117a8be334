/*
 * Works as a one-way latch: `flag` keeps the countdown open, and closing it sets `condition`,
 * which MoveObjectInY spends. The shake in Update and SetConditionTrue both close it, so whichever
 * comes first shuts the other out. Only the shake path raises `events`.
 */
#include "game/toolkit/ShakeCheck.h"

#include "engine/core/Transform.h"
#include "engine/input/DeviceSensors.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/FlipShown.h"

namespace game {

void ShakeCheck::Update() {
  if (!flag) return;
  const float x = engine::DeviceSensors::Of(GetEngine()).Acceleration().x;
  if (x >= -kStrongTiltG && x <= kStrongTiltG) return;
  // With 50, the first 49 strong frames return here and the 50th goes on. Calm frames leave the
  // count as it stands.
  if (--shakeNum > 0) return;
  // Both flags change before the event goes out, so a handler that calls MoveObjectInY finds
  // `condition` already true.
  flag = false;
  condition = true;
  events.Invoke();
}

void ShakeCheck::SetConditionTrue() {
  if (!flag) return;
  flag = false;
  condition = true;
}

void ShakeCheck::MoveObjectInY() {
  if (!condition) return;
  FlipShown(goList);
  if (engine::GameObject* m = move.Get())
    engine::tween::LocalMoveY(m->GetTransform(), destination, kMoveSeconds);
  VibratorManager::Trigger(GetEngine(), 4);
  condition = false;
}

void ShakeCheck::ConvertAction() {
  FlipShown(goList);
}

void ShakeCheck::Register(engine::TypeBuilder<ShakeCheck>& t) {
  t.Field("events", &ShakeCheck::events)
      .Field("goList", &ShakeCheck::goList)
      .Field("move", &ShakeCheck::move)
      .Field("destination", &ShakeCheck::destination)
      .Field("shakeNum", &ShakeCheck::shakeNum)
      .Field("flag", &ShakeCheck::flag)
      .Field("condition", &ShakeCheck::condition);
  t.Method("SetConditionTrue", &ShakeCheck::SetConditionTrue)
      .Method("MoveObjectInY", &ShakeCheck::MoveObjectInY)
      .Method("ConvertAction", &ShakeCheck::ConvertAction);
}

}  // namespace game
