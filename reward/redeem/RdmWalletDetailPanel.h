/*
 * Splits the wallet into a layer that finds widgets and a layer that acts on them. The base class
 * looks up the two buttons in Awake and then calls BindButtonEvent, which the derived class
 * overrides to attach its handlers. The other widgets are reached through getters that search by
 * path below the panel. The derived class keeps the configuration, the card handles and the
 * running animations from one show to the next.
 */
#pragma once
// The wallet of one currency (one copy per currency, RdmReUsePanelMark): its balance and one
// redeem card per item the reward configuration lists for it, created on the first show.
// Shown with no arguments.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/redeem/RedeemCardUI.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
// Register takes the builder by reference, so this declaration is enough and the full type is
// needed only in the .cpp.
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmWalletDetailPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  // Both button handles are filled in Awake and are empty before it.
  engine::Handle<engine::Button> CloseBtnBtn;
  engine::Handle<engine::Button> NotReachTimeContentBtnBtn;
  // A getter can return null, so test the result before using it, as LShow and Update do.
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Text* PaypalPointAmountText() { return _amountText.Get(*this); }
  engine::Image* RedeemCardLayoutImg() { return _cardLayoutImg.Get(*this); }
  engine::RectTransform* NotReachTimeContentRect() { return _notReachRect.Get(*this); }
  engine::Text* NotReachTimePaypalPointAmountText() { return _notReachAmount.Get(*this); }
  engine::Text* NotReachTimeContentBtnTextText() { return _notReachBtnText.Get(*this); }
  engine::Text* NotReachTimeContentText1Text() { return _notReachText1.Get(*this); }
  engine::Text* NotReachTimeContentText2Text() { return _notReachText2.Get(*this); }
  engine::Text* NotReachTimeContentRemainTImeText() { return _notReachRemain.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }

  void Awake() override;

 private:
  // The paths start at the panel's own object and must stay in step with the names in the scene,
  // including unusual capitals such as those in RemainTIme.
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Text> _amountText{"Back/TopLayout/PaypalPointAmount"};
  ui::ChildWidget<engine::Image> _cardLayoutImg{"Back/RedeemCardScroll/RedeemCardLayout"};
  ui::ChildWidget<engine::RectTransform> _notReachRect{"Back/NotReachTimeContent"};
  ui::ChildWidget<engine::Text> _notReachAmount{"Back/NotReachTimeContent/NotReachTimePaypalPointAmount"};
  ui::ChildWidget<engine::Text> _notReachBtnText{
      "Back/NotReachTimeContent/NotReachTimeContentBtn/NotReachTimeContentBtnText"};
  ui::ChildWidget<engine::Text> _notReachText1{"Back/NotReachTimeContent/NotReachTimeContentText1"};
  ui::ChildWidget<engine::Text> _notReachText2{"Back/NotReachTimeContent/NotReachTimeContentText2"};
  ui::ChildWidget<engine::Text> _notReachRemain{"Back/NotReachTimeContent/NotReachTimeContentRemainTIme"};
  ui::ChildWidget<engine::Text> _titleText{"Back/TopLayout/Title"};
};

class RdmWalletDetailPanel : public RdmWalletDetailPanelComponents {
 public:
  // Copied once per item under the card layout. It has to carry a RedeemCardUI, or card creation
  // stops with an error.
  engine::Handle<engine::GameObject> cardTemplate;

  void Awake() override;
  void LShow() override;
  void LHide() override;
  void BindButtonEvent() override;
  void OnCloseBtnBtnClick() { Hide(); }
  void OnNotReachTimeContentBtnBtnClick();
  // Redraws every card (after a debit or refund).
  void UpdateCardInfo();

  const CurrencyConfig& Config() const { return _currencyConfig; }
  std::vector<RedeemCardUI*> Cards() const;

  static void Register(engine::TypeBuilder<RdmWalletDetailPanel>& t);
  std::string TypeName() const override { return "RdmWalletDetailPanel"; }

 private:
  void Update() override;
  void StopTransition();
  void RelabelAccountButton();

  // Fetched once in Awake and not read again on later shows.
  CurrencyConfig _currencyConfig;
  // Handles instead of pointers, so a card destroyed elsewhere reads as null and is skipped.
  std::vector<engine::Handle<RedeemCardUI>> _redeemCardUis;
  bool _cardsCreated = false;
  // Both are empty until an animation starts, and StopTransition empties them again.
  engine::TweenPtr _fade;
  engine::TweenPtr _scale;
};

}  // namespace reward
