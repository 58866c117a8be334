#pragma once
// One collectable coin under a Coins container: burnt by a lava particle it touches, or
// collected by a character (it flies to the collector over 0.3 s). Either way only once.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Coins;

class Coin : public engine::Component, public engine::ContactHandler {
 public:
  bool isEnable = true;

  // Flies to `position` (world), then hides, counts as collected and runs `done`.
  void CollectCoin(engine::Vector2 position, std::function<void()> done);
  // Burnt: counts at once, turns black, hides 0.2 s later.
  void KillCoin();
  // Taken out of the simulation (it left the playfield): hidden, counted as lost.
  void Lose();
  Coins* GetCoins() const;
  // Its Rigidbody2D, if it has one (looked up once).
  engine::Rigidbody2D* Body();

  void OnCollisionStay(const engine::Collision2D& collision) override;
  unsigned StaysWanted() const override { return engine::kCollisionStays; }

  std::string TypeName() const override { return "Coin"; }
  static void Register(engine::TypeBuilder<Coin>& t);

 private:
  void StopSimulating();
  engine::Handle<engine::Rigidbody2D> _body;
  bool _bodyLooked = false;
};

}  // namespace game
