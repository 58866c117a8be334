#pragma once
// The bonus round shown before every fifth level: nine face-down boxes fly to the middle, are
// covered, and are dealt back rotated by a random number of slots; then the player opens boxes
// (BonusBox). The item box leads to the key offer: the key box grows, a random amount of keys
// is offered for a rewarded video ("wheel"), and taking or declining it leaves after 1 s.
// Leaving restores the game screen and enters the next level.
//
// Timeline of a showing (scaled time): 2 s wait, nine 0.1 s flights to `midPos` 0.1 s apart
// (each box covered as it lands), 0.3 s pause, nine 0.1 s flights home 0.1 s apart, then the
// boxes open. The shuffle is a routine on this object, so hiding the round stops it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TimerService.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BounsLevel : public engine::Component {
 public:
  static constexpr const char* kVideoPlacement = "wheel";

  std::vector<engine::Handle<engine::RectTransform>> nineItems;
  std::vector<engine::Handle<engine::GameObject>> nineMasks;
  std::vector<engine::Vector2> nineItemsInitPoses;
  engine::Vector2 midPos;
  std::vector<engine::Handle<engine::GameObject>> boxs;
  engine::Handle<engine::GameObject> showBox;
  engine::Handle<engine::GameObject> AdvButton;
  engine::Handle<engine::Text> keyNumString;
  float keyNum = 1.0f;
  engine::Handle<engine::GameObject> nextBtn;
  std::vector<engine::Handle<engine::GameObject>> others;
  engine::Handle<engine::GameObject> right;

  void onBoxClick();
  void KeyNumShow();
  void getKey();
  void onAdvButtonClick();
  void videoCallback();
  void onCloseBtnClk();
  void onNextBtnClk();
  void Hide();
  void bonusReset();
  void showNextBtn(bool isShow);
  void showRight();

  // The rotation of the last deal (r: the box of slot r went home to slot 0); -1 before one.
  int LastRotation() const { return _rotation; }
  // The keys of a draw r in 0..14: 8/15 one key, 3/15 half, 2/15 one and a half, 2/15 two.
  static float KeysForDraw(int r);

  static void Register(engine::TypeBuilder<BounsLevel>& t);
  std::string TypeName() const override { return "BounsLevel"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Shuffle();
  void LeaveAfter(float seconds);

  int _rotation = -1;
  bool _leaving = false;
  engine::TimerId _leaveTimer{};
  engine::TweenPtr _showBoxTween, _rightTween;
};

}  // namespace game
