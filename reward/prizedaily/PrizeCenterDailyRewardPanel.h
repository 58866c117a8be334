#pragma once
// The prize centre's sign-in week: seven day slots (found among the panel's descendants, in
// hierarchy order) and a sign-in button paid for with a rewarded video ("wheel"). It opens and
// closes with the single-prize centre and lies over its lower half; signing in keeps it open.
// The button shows only while today can be signed.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prizedaily/MyPrizeCenterDailySignUI.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarn {

class PrizeCenterDailyRewardPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> SignInBtnBtn;
  engine::Image* SignInBtnImg() { return _signInBtnImg.Get(*this); }
  engine::Image* SignInBtnVideoIconImg() { return _signInBtnVideoIconImg.Get(*this); }
  engine::Text* SignInBtnTextText() { return _signInBtnTextText.Get(*this); }
  engine::Image* MyPrizePuzzleDetailBackImg() { return _myPrizePuzzleDetailBackImg.Get(*this); }
  engine::Image* SignInLableBackImg() { return _signInLableBackImg.Get(*this); }
  engine::Text* SignInLableText() { return _signInLableText.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _signInBtnImg{"MyPrizePuzzleDetailBack/SignInBtn"};
  ui::ChildWidget<engine::Image> _signInBtnVideoIconImg{
      "MyPrizePuzzleDetailBack/SignInBtn/SignInBtnVideoIcon"};
  ui::ChildWidget<engine::Text> _signInBtnTextText{"MyPrizePuzzleDetailBack/SignInBtn/SignInBtnText"};
  ui::ChildWidget<engine::Image> _myPrizePuzzleDetailBackImg{"MyPrizePuzzleDetailBack"};
  ui::ChildWidget<engine::Image> _signInLableBackImg{"SignInLableBack"};
  ui::ChildWidget<engine::Text> _signInLableText{"SignInLableBack/SignInLable"};
};

class PrizeCenterDailyRewardPanel : public PrizeCenterDailyRewardPanelComponents,
                                    public ui::RegisteredPanel<PrizeCenterDailyRewardPanel> {
 public:
  std::vector<engine::Handle<MyPrizeCenterDailySignUI>> dailyuis;

  void Awake() override;
  void LShow() override;
  void BindButtonEvent() override;
  // Gives the slots the manager's week and shows the button while today can be signed.
  void UpdateInfo();
  // A "wheel" video; once it has paid out, signs in today's slot, refreshes this panel and the
  // single-prize centre.
  void OnSignInBtnBtnClick();
  int TodayIndex() const { return _todayIndex; }

  static void Register(engine::TypeBuilder<PrizeCenterDailyRewardPanel>& t);
  std::string TypeName() const override { return "PrizeCenterDailyRewardPanel"; }

 private:
  void SignInAfterVideo();

  int _todayIndex = 0;
};

}  // namespace Tarn
