#pragma once
// Coin bank: every coin dragged onto the bank is swallowed (it flies into the slot, the bank
// shakes, the count rises); with all coins in, the bank breaks open. Typing the coin count (15)
// into the field then solves; any other answer, or 15 while the bank is whole, is wrong: the
// mark shows and 0.5 s later (routine) every coin comes back and the field empties. A coin let
// go before it reached the bank flies back to its start in 0.5 s.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Gesture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level041M : public LevelScript {
 public:
  static constexpr int realCount = 15;
  static constexpr float kFlySeconds = 0.5f;
  static constexpr float kWrongSeconds = 0.5f;

  engine::Handle<engine::InputField> inputField;
  engine::Handle<engine::Button> okBtn;
  ObjectRef pingBank, breakPingBank;
  engine::Handle<engine::RectTransform> inletRect;
  int count = 0;
  bool isBreak = false;
  ObjectRef Wrong;
  std::vector<ObjectRef> coins;
  std::vector<engine::Vector2> startAnchoredPositions;

  void DragCoin(const engine::Gesture& gesture);
  void DragCoinUp(const engine::Gesture& gesture);
  void OnClickBtn();
  void ShowWrong();
  void Rest();

  static void Register(engine::TypeBuilder<Level041M>& t);
  std::string TypeName() const override { return "Level041M"; }

 protected:
  void Awake() override;

 private:
  int IndexOf(const engine::GameObject* element) const;
  void Swallowed(engine::GameObject* coin);
};

}  // namespace game
