/*
 * Runs the shared life cycle of the two notice panels. Awake binds the one button and fills the
 * texts through two virtuals that each panel supplies, LShow starts the pop, and LHide ends it
 * before the base class hides the panel.
 */
#include "reward/redeem/RedeemNoticePanels.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"

namespace reward {

// ButtonPath and FillTexts are called here and not in a constructor, where virtual calls would not
// reach the derived panel.
void RedeemNoticePanel::Awake() {
  UIPanel::Awake();
  HideBtnBtn = ui::BindButton(*this, ButtonPath());
  OnClick(HideBtnBtn.Get(), this, &RedeemNoticePanel::OnHideBtnClick);
  FillTexts();
}

void RedeemNoticePanel::LShow() {
  UIPanel::LShow();
  _pop.Open(*this);
}

// The base hide waits for the callback of _pop.Close. The callback holds a handle because the
// panel may be gone by then, and it names UIPanel::LHide because a plain LHide would come back
// here and start another close.
void RedeemNoticePanel::LHide() {
  engine::Handle<RedeemNoticePanel> self(this);
  _pop.Close(*this, [self] {
    if (RedeemNoticePanel* p = self.Get()) p->UIPanel::LHide();
  });
}

void RedeemCashNotEnoughPanel::Register(engine::TypeBuilder<RedeemCashNotEnoughPanel>& t) {
  t.Base<ui::UIPanel>();
}

void RedeemCashNotEnoughPanel::FillTexts() {
  SetText(TitleText(), RedeemText("Redeem.Notice.Title", "NOTICE"));
  // The dollar sign belongs to the pattern, so a value of 10 reads "$10".
  SetText(DesText(), RedeemText("Redeem.Notice.CashNotEnough", "At least ${0} to cash out!\nEnjoy it!",
                                {RdmSdkManager::PPCashOutValue()}));
  if (engine::GameObject* ok = GetGameObject().FindChild("Back/OkBtn/OkText"))
    SetText(ok->GetComponent<engine::Text>(), RedeemText("Redeem.Result.Ok", "OK"));
}

void RedeemRulesPanel::Register(engine::TypeBuilder<RedeemRulesPanel>& t) {
  t.Base<ui::UIPanel>();
}

void RedeemRulesPanel::FillTexts() {
  SetText(TitleText(), RedeemText("Redeem.Rules.Title", "RULES"));
  // The non-breaking spaces after "reward" and "be" and the CR LF breaks are part of the text.
  SetText(
      DesText(),
      RedeemText(
          "Redeem.Rules.Text",
          "1. Cash reward\u00A0will be\u00A0obtained when assigned level passed.\r\n\r\n"
          "2. Cash reward will continue to accumulate, and can be cashed out or exchange Amazon Gift Card "
          "when the total cash reward balance reaches {0} USD.\r\n\r\n"
          "3. The cash reward can be cashed out by PayPal or exchange Amazon Gift Card after it reaches "
          "the cash-out standard.",
          {RdmSdkManager::PPCashOutValue()}));
}

}  // namespace reward
