#pragma once
// Washing machine: swipe the washer left (0.3 s) to reach the cable, pull the cable, open the
// stopped washer and click it once per clothes item; the last click drops the coin, and the
// coin solves (the fill indicator runs, success 0.5 s later). Clicking the running washer is
// wrong: the mark shows and 0.5 s later (routine) everything is back in its first state. A
// washer opened before the cable is pulled shows running, and turns into the stopped one when
// the cable comes out.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/Gesture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level044M : public LevelScript {
 public:
  static constexpr float kSwipeMovement = 10.0f;
  static constexpr float kWasherX = -300.0f;
  static constexpr float kCableX = -90.0f;
  static constexpr float kWrongSeconds = 0.5f;

  ObjectRef washer;
  std::vector<ObjectRef> clothes;
  std::vector<engine::Vector2> closthStartPoints;
  int index = 0;
  engine::Handle<engine::Button> washerBtn;
  engine::Vector2 washerStartPos;
  engine::Handle<engine::Button> stopWasherBtn, runningWasherBtn, lineBtn;
  engine::Vector2 lineStartPos;
  ObjectRef coin;
  engine::Vector2 coinStartPos;
  bool cutDownPower = false;
  ObjectRef Wrong;
  engine::Handle<engine::Image> rightImg;

  void OnDrag(const engine::Gesture& gesture);
  void OnClickWasher();
  void OnClickLine();
  void OnClickRunningWasher();
  void OnClickStopWasher();
  void OnClickCoin();
  void ShowWrong();
  void Rest();

  static void Register(engine::TypeBuilder<Level044M>& t);
  std::string TypeName() const override { return "Level044M"; }

 protected:
  void Awake() override;

 private:
  void ShowClothe(engine::Vector3 at, int n, bool dropCoin);
  void DropCoin();
  void Succeed();
  engine::Handle<engine::Button> CoinButton() const;
};

}  // namespace game
