#pragma once
// The coins of a playfield: at creation it lists the Coin of each active descendant and
// counts them as they are burnt by lava (killNum), collected (collectNum) or lost off the
// playfield (lostNum); currNum is what is left. coinNumChangeDo is raised after every change.
// A coin is counted once: a coin already taken off the list changes nothing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/Event.h"
#include "game/toolkit/props/Coin.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Coins : public engine::Component {
 public:
  static constexpr int kBurnt = 0, kCollected = 1, kLost = 2;

  std::vector<engine::Handle<Coin>> coins;
  int currNum = 0;
  int collectNum = 0;
  int killNum = 0;
  int lostNum = 0;
  engine::Event<> coinNumChangeDo;
  // Coins that leave this element's rect (default: the canvas), widened by fallMargin, are lost.
  engine::Handle<engine::GameObject> playfield;
  float fallMargin = 200.0f;

  int GetMaxCount() const { return _maxCount; }
  // index 0: burnt, 1: collected, 2: lost off the playfield.
  void RemoveCoin(Coin* coin, int index);

  std::string TypeName() const override { return "Coins"; }
  static void Register(engine::TypeBuilder<Coins>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  int _maxCount = 0;
};

}  // namespace game
