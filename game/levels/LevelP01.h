#pragma once
// Pull the right pin and the coins fly to the goal. The first pull of the right pin (later ones
// change nothing) sends, 0.8 s later (timer), every coin of `coins` to `aim` over 0.3 s; each
// arrives hidden and reports success (once per copy). Which hazards call Wrong() is level data.

#include <vector>

#include "game/levels/PinLevel.h"

namespace game {

class LevelP01 : public PinLevel {
 public:
  static constexpr double kSendDelay = 0.8;
  static constexpr float kFlySeconds = 0.3f;

  std::vector<ObjectRef> coinObjects;  // "coins" in the level data
  ObjectRef aim;
  bool _isRight = false;

  LevelP01() : PinLevel(Rules{}) {}
  void _onRightPinDrag();

  static void Register(engine::TypeBuilder<LevelP01>& t);
  std::string TypeName() const override { return "LevelP01"; }

 protected:
  void Awake() override { _isRight = false; }

 private:
  void SendCoins();
};

}  // namespace game
