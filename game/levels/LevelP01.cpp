/*
 * The first pull sets `_isRight` and starts a delay, after which each coin gets its own tween to
 * the goal and its own report of success.
 */
#include "game/levels/LevelP01.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void LevelP01::_onRightPinDrag() {
  if (_isRight) return;
  _isRight = true;
  AfterTimer(kSendDelay, [this] { SendCoins(); });
}

void LevelP01::SendCoins() {
  const engine::GameObject* goal = aim.Get();
  if (!goal) return;
  // The goal's position is read once, at sending time, so the coins share one end point even if
  // the goal moves during their flight.
  const engine::Vector3 target = goal->GetTransform().Position();
  for (const ObjectRef& coin : coinObjects) {
    engine::GameObject* go = coin.Get();
    if (!go) continue;
    // `coin` is captured as a handle by value, so the callback does not depend on the loop's
    // reference.
    engine::tween::Move(go->GetTransform(), target, kFlySeconds)->OnComplete(Guarded([this, coin] {
      SetShown(coin, false);
      showCorrect();
    }));
  }
}

void LevelP01::Register(engine::TypeBuilder<LevelP01>& t) {
  RegisterPin(t, false, false, false, false);
  t.Field("coins", &LevelP01::coinObjects)
      .Field("aim", &LevelP01::aim)
      .Field("_isRight", &LevelP01::_isRight);
  t.Method("_onRightPinDrag", &LevelP01::_onRightPinDrag);
  t.Check([](const LevelP01& c, const engine::TypeInfo::Reporter& out) { Need(out, "aim", c.aim); });
}

}  // namespace game
