/*
 * Reactions start tweens and set `isPinch`, which ConvertAction consumes. The slide targets are
 * computed once in Start, so the move reactions rely on it having run.
 */
#include "game/toolkit/PinchAction.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/shell/services/VibratorManager.h"
#include "game/toolkit/FlipShown.h"

namespace game {

void PinchAction::Start() {
  // Clears any value loaded from the scene, so ConvertAction needs a real pinch first.
  isPinch = false;
  // A fixed target keeps repeated pinches from adding up: from local x -100 with a distance of 50,
  // every MoveLeft heads for -150.
  if (engine::GameObject* l = moveLeft.Get()) distanceLeft = l->GetTransform().LocalPosition().x - distance;
  if (engine::GameObject* r = moveRight.Get()) distanceRight = r->GetTransform().LocalPosition().x + distance;
}

void PinchAction::Slide(engine::GameObject* mover, float toX, const char* which) {
  // Armed before the mover is checked, so ConvertAction still works when there is nothing to
  // slide.
  isPinch = true;
  if (!mover) {
    // The latch is shared with ToBig, so only the first missing reference of the component is
    // reported.
    if (_loggedMissing) return;
    _loggedMissing = true;
    engine::Log::Warning("PinchAction on " + GetGameObject().Name() + ": " + which +
                         " is not set, nothing moves");
    return;
  }
  engine::tween::LocalMoveX(mover->GetTransform(), toX, kTweenSeconds);
}

void PinchAction::MoveLeft() {
  Slide(moveLeft.Get(), distanceLeft, "moveLeft");
}
void PinchAction::MoveRight() {
  Slide(moveRight.Get(), distanceRight, "moveRight");
}

void PinchAction::ToBig() {
  // Later calls return before arming, so they do not enable another ConvertAction by themselves.
  // The latch is taken even when `go` is missing.
  if (flag) return;
  flag = true;
  isPinch = true;
  engine::GameObject* target = go.Get();
  if (!target) {
    if (_loggedMissing) return;
    _loggedMissing = true;
    engine::Log::Warning("PinchAction on " + GetGameObject().Name() + ": go is not set, nothing grows");
    return;
  }
  engine::Transform& t = target->GetTransform();
  // The target scale is worked out from the scale at this moment: 2 with `multiple` 1.5 grows to
  // 3.
  engine::tween::Scale(t, t.LocalScale() * multiple, kTweenSeconds);
}

void PinchAction::ConvertAction() {
  if (!isPinch) return;
  // Disarmed first, so a second call without a new pinch does not flip `goList` back.
  isPinch = false;
  VibratorManager::Trigger(GetEngine(), 4);
  FlipShown(goList);
}

void PinchAction::Register(engine::TypeBuilder<PinchAction>& t) {
  t.Field("moveLeft", &PinchAction::moveLeft)
      .Field("moveRight", &PinchAction::moveRight)
      .Field("distance", &PinchAction::distance)
      .Field("go", &PinchAction::go)
      .Field("multiple", &PinchAction::multiple)
      .Field("goList", &PinchAction::goList)
      .Field("isPinch", &PinchAction::isPinch)
      .Field("flag", &PinchAction::flag);
  t.Method("OnPinch", &PinchAction::OnPinch)
      .Method("MoveLeft", &PinchAction::MoveLeft)
      .Method("MoveRight", &PinchAction::MoveRight)
      .Method("ToBig", &PinchAction::ToBig)
      .Method("ConvertAction", &PinchAction::ConvertAction);
}

}  // namespace game
