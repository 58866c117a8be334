#include "game/toolkit/props/Coins.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/TypeBuilder.h"
#include "game/toolkit/props/Coin.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void Coins::Awake() {
  coins.clear();
  // Active in the file's sense: the coin and everything between it and here are switched on
  // (the children are not active in the hierarchy yet while this object comes up).
  auto shown = [this](const engine::GameObject* go) {
    for (; go && go != &GetGameObject(); go = go->Parent())
      if (!go->ActiveSelf()) return false;
    return true;
  };
  if (!GetGameObject().Children().empty())
    for (Coin* c : GetGameObject().GetComponentsInChildren<Coin>(true))
      if (shown(&c->GetGameObject())) coins.emplace_back(c);
  _maxCount = static_cast<int>(coins.size());
  currNum = _maxCount;
}

void Coins::RemoveCoin(Coin* coin, int index) {
  auto it = std::find(coins.begin(), coins.end(), engine::Handle<Coin>(coin));
  if (!coin || it == coins.end()) return;
  coins.erase(it);
  if (index == kBurnt) ++killNum;
  if (index == kCollected) ++collectNum;
  if (index == kLost) ++lostNum;
  currNum = static_cast<int>(coins.size());
  coinNumChangeDo.Invoke();
}

void Coins::Update() {
  if (coins.empty()) return;
  engine::Rect bounds;
  if (!PlayfieldBounds(*this, playfield, fallMargin, bounds)) return;
  std::vector<Coin*> leaving;
  for (const auto& h : coins) {
    Coin* c = h.Get();
    if (!c || !c->isEnable || !c->GetGameObject().ActiveInHierarchy()) continue;
    // The body's pose when it has one: no walk through the UI layout above it.
    const engine::Rigidbody2D* rb = c->Body();
    const engine::Vector2 p = rb && rb->Body() ? rb->Position() : c->GetTransform().Position().XY();
    if (!bounds.Contains(p)) leaving.push_back(c);
  }
  for (Coin* c : leaving) c->Lose();
}

void Coins::Register(engine::TypeBuilder<Coins>& t) {
  t.Field("currNum", &Coins::currNum)
      .Field("collectNum", &Coins::collectNum)
      .Field("killNum", &Coins::killNum)
      .Field("lostNum", &Coins::lostNum)
      .Field("coinNumChangeDo", &Coins::coinNumChangeDo)
      .Field("playfield", &Coins::playfield)
      .Field("fallMargin", &Coins::fallMargin);
}

}  // namespace game
