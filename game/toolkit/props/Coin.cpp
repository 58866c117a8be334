/*
 * Ends a coin's life in one of three ways, with isEnable as the shared latch: burning, collecting
 * and losing each return when it is false and clear it before anything else, so contacts that
 * repeat or arrive during the flight have no effect. Each path reports to the Coins found among
 * the parents, but at different moments: burning and losing at once, collecting only when the
 * flight ends.
 */
#include "game/toolkit/props/Coin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/toolkit/props/Coins.h"
#include "game/toolkit/props/PropsSupport.h"
#include "game/toolkit/props/Water.h"

namespace game {

engine::Rigidbody2D* Coin::Body() {
  // _bodyLooked records the search, not its result, so a coin without a Rigidbody2D is not
  // searched again on each call.
  if (!_bodyLooked) {
    _bodyLooked = true;
    _body = GetGameObject().GetComponent<engine::Rigidbody2D>();
  }
  return _body.Get();
}

Coins* Coin::GetCoins() const {
  return GetGameObject().GetComponentInParent<Coins>(true);
}

void Coin::StopSimulating() {
  for (auto* c : GetGameObject().GetComponents<engine::Collider2D>()) c->SetEnabled(false);
  if (auto* rb = GetGameObject().GetComponent<engine::Rigidbody2D>()) rb->SetEnabled(false);
}

void Coin::OnCollisionStay(const engine::Collision2D& collision) {
  if (!isEnable) return;
  Water* w = OnColliderOrBody<Water>(*collision.otherCollider);
  if (w && w->getWaterType() == WaterType::rock) KillCoin();
}

void Coin::KillCoin() {
  if (!isEnable) return;
  isEnable = false;
  if (Coins* c = GetCoins()) c->RemoveCoin(this, Coins::kBurnt);
  if (auto* image = GetGameObject().GetComponent<engine::Image>())
    image->color = engine::Color{0.0f, 0.0f, 0.0f, image->color.a};
  engine::Handle<engine::GameObject> self(&GetGameObject());
  GetEngine().Timers().After(
      0.2,
      [self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
      },
      engine::ObjectHandle(this));
}

void Coin::CollectCoin(engine::Vector2 position, std::function<void()> done) {
  if (!isEnable) return;
  isEnable = false;
  // Colliders and body go off first, so physics does not pull against the tween during the flight.
  StopSimulating();
  engine::Handle<Coin> self(this);
  const float z = GetTransform().Position().z;
  engine::tween::Move(GetTransform(), {position.x, position.y, z}, 0.3f)->OnComplete([self, done] {
    Coin* c = self.Get();
    // A coin destroyed in flight is neither counted nor reported through `done`.
    if (!c) return;
    c->GetGameObject().SetActive(false);
    if (Coins* coins = c->GetCoins()) coins->RemoveCoin(c, Coins::kCollected);
    if (done) done();
  });
}

void Coin::Lose() {
  if (!isEnable) return;
  isEnable = false;
  StopSimulating();
  // Hidden before the count changes, so listeners of coinNumChangeDo already find the coin
  // inactive.
  GetGameObject().SetActive(false);
  if (Coins* c = GetCoins()) c->RemoveCoin(this, Coins::kLost);
}

void Coin::Register(engine::TypeBuilder<Coin>& t) {
  t.Field("isEnable", &Coin::isEnable);
  t.Method("KillCoin", &Coin::KillCoin);
}

}  // namespace game
