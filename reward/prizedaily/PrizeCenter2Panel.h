/*
 * Splits the centre into a part that knows where the widgets sit and a part that acts on them.
 * PrizeCenter2PanelComponents maps child paths to accessors and fills the button handles in Awake;
 * PrizeCenter2Panel adds the click handlers and the refresh. Awake has to run before taps work, as
 * it calls BindButtonEvent. The paths are plain strings, so renaming a child in the scene means
 * changing it here and, for buttons, in Awake as well.
 */
#pragma once
// The single-prize centre (prize mode 2): the prize of the manager's singlePrizeCurrencyName
// with its progress ("2.50/10"), the redeem button, and the entries to its lucky draw and its
// achievements. Showing it opens the prize centre's sign-in week beside it; back closes both.
// The lucky draw, the sign-in and the achievements call UpdateInfo after they pay.
//
// Redeemed once "SinglePrizeRedeemStatePrefKey" holds 1 ("REDEEMED", the button off);
// otherwise the button is on exactly when the balance has reached the target of the currency's
// first configured item.

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
// A declaration is enough, because Register takes the builder by reference; the source file
// includes the full template.
template <class T>
class TypeBuilder;
}

namespace reward {

// Finds the widgets and leaves what they show to the derived class. BindButtonEvent is called from
// this class's Awake but implemented in the panel.
class PrizeCenter2PanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  // Filled in Awake and empty before it, unlike the image and text accessors, which go through a
  // ChildWidget when called.
  engine::Handle<engine::Button> LuckyDrawEntryBtnBtn, AchievementEntryBtnBtn, BackBtnBtn, MyPrizeRuleBtnBtn,
      RedeemPrizeBtnBtn;
  engine::Image* LuckyDrawEntryBtnImg() { return _luckyDrawEntryBtnImg.Get(*this); }
  engine::Image* AchievementEntryBtnImg() { return _achievementEntryBtnImg.Get(*this); }
  engine::Image* BackBtnImg() { return _backBtnImg.Get(*this); }
  engine::Image* MyPrizeRuleBtnImg() { return _myPrizeRuleBtnImg.Get(*this); }
  engine::Image* RedeemPrizeBtnImg() { return _redeemPrizeBtnImg.Get(*this); }
  engine::Text* RedeemPrizeBtnTextText() { return _redeemPrizeBtnTextText.Get(*this); }
  engine::Image* PrizeProgressFillImg() { return _prizeProgressFillImg.Get(*this); }
  engine::Text* PrizeProgressTextText() { return _prizeProgressTextText.Get(*this); }
  // Gives the place of the puzzle icon, where the coins of a sign-in fly to.
  engine::RectTransform* PrizePuzzleIconRect() { return _prizePuzzleIconRect.Get(*this); }
  engine::Image* PrizeProgressBackImg() { return _prizeProgressBackImg.Get(*this); }
  engine::Image* PrizeIconImg() { return _prizeIconImg.Get(*this); }
  engine::Text* PrizeNameText() { return _prizeNameText.Get(*this); }
  engine::Image* MyPrizePuzzleDetailBackImg() { return _myPrizePuzzleDetailBackImg.Get(*this); }
  engine::Image* MyPrizeLabelBackImg() { return _myPrizeLabelBackImg.Get(*this); }
  engine::Text* MyPrizeLabelText() { return _myPrizeLabelText.Get(*this); }
  engine::RectTransform* PrizeCententRect() { return _prizeCententRect.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::RectTransform* TopContentRect() { return _topContentRect.Get(*this); }
  engine::Text* PrizeCenterLableText() { return _prizeCenterLableText.Get(*this); }

  void Awake() override;

 private:
  // Common prefix of the prize detail widgets, shared by the member initializers below and by
  // Awake. Its spelling is part of the path and has to match the scene.
  static constexpr const char* kDetail = "PrizeCentent/MyPrizePuzzleDetailBack";
  ui::ChildWidget<engine::Image> _luckyDrawEntryBtnImg{"TopContent/LuckyDrawEntryBtn"};
  ui::ChildWidget<engine::Image> _achievementEntryBtnImg{"TopContent/AchievementEntryBtn"};
  ui::ChildWidget<engine::Image> _backBtnImg{"TopContent/BackBtn"};
  ui::ChildWidget<engine::Image> _myPrizeRuleBtnImg{"PrizeCentent/MyPrizeLabelBack/MyPrizeRuleBtn"};
  // std::string comes first because two char pointers cannot be joined with +.
  ui::ChildWidget<engine::Image> _redeemPrizeBtnImg{std::string(kDetail) + "/RedeemPrizeBtn"};
  ui::ChildWidget<engine::Text> _redeemPrizeBtnTextText{std::string(kDetail) +
                                                        "/RedeemPrizeBtn/RedeemPrizeBtnText"};
  ui::ChildWidget<engine::Image> _prizeProgressFillImg{std::string(kDetail) +
                                                       "/PrizeProgressBack/PrizeProgressFill"};
  ui::ChildWidget<engine::Text> _prizeProgressTextText{std::string(kDetail) +
                                                       "/PrizeProgressBack/PrizeProgressText"};
  ui::ChildWidget<engine::RectTransform> _prizePuzzleIconRect{std::string(kDetail) + "/PrizePuzzleIcon"};
  ui::ChildWidget<engine::Image> _prizeProgressBackImg{std::string(kDetail) + "/PrizeProgressBack"};
  ui::ChildWidget<engine::Image> _prizeIconImg{std::string(kDetail) + "/PrizeIcon"};
  ui::ChildWidget<engine::Text> _prizeNameText{std::string(kDetail) + "/PrizeName"};
  // The detail node itself, so the prefix is used without a suffix.
  ui::ChildWidget<engine::Image> _myPrizePuzzleDetailBackImg{kDetail};
  ui::ChildWidget<engine::Image> _myPrizeLabelBackImg{"PrizeCentent/MyPrizeLabelBack"};
  ui::ChildWidget<engine::Text> _myPrizeLabelText{"PrizeCentent/MyPrizeLabelBack/MyPrizeLabel"};
  ui::ChildWidget<engine::RectTransform> _prizeCententRect{"PrizeCentent"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::RectTransform> _topContentRect{"TopContent"};
  ui::ChildWidget<engine::Text> _prizeCenterLableText{"TopContent/PrizeCenterLable"};
};

// RegisteredPanel is given the panel's own type, which lets other code reach it through
// PrizeCenter2Panel::Panel() without holding a pointer.
class PrizeCenter2Panel : public PrizeCenter2PanelComponents, public ui::RegisteredPanel<PrizeCenter2Panel> {
 public:
  void LShow() override;
  void BindButtonEvent() override;
  // Takes no arguments and reads its data anew, so a caller that changed the balance need not say
  // what changed.
  void UpdateInfo();

  void OnLuckyDrawEntryBtnBtnClick();
  void OnAchievementEntryBtnBtnClick();
  void OnMyPrizeRuleBtnBtnClick() {}
  void OnRedeemPrizeBtnBtnClick();
  void OnBackBtnBtnClick();

  static void Register(engine::TypeBuilder<PrizeCenter2Panel>& t);
  std::string TypeName() const override { return "PrizeCenter2Panel"; }
};

}  // namespace reward
