/*
 * Runs the account form from showing to result. Awake binds the buttons, and LShow takes the
 * currency from the arguments, picks texts and sprites for it and fills the inputs from the
 * account held by RdmRedeemManager. A submit checks both texts: a failure opens the result panel
 * over the form, a success passes a RedeemAccount to Hide. _currencyName links these steps, as
 * LShow sets it and the submit reads it.
 */
#include "reward/redeem/SubmitAccountInfoPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemAccount.h"
#include "reward/redeem/RedeemText.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "sdk/rdm/RdmBase.h"

namespace reward {

namespace {

// A missing result panel ends here, so the click handler still returns normally and the form stays
// open.
void ShowResult(ui::CurrencyName currency, SubmitResultType type) {
  try {
    SubmitResultPanel::ShowPanel({currency, type});
  } catch (const ui::MissingPanelError&) {
    // Logged by the registry.
  }
}

}  // namespace

// BindButtonEvent reads both button handles, so it must come after the two lines that fill them.
void SubmitAccountInfoPanelComponents::Awake() {
  UIPanel::Awake();
  SubmitBtnBtn = ui::BindButton(*this, "Back/SubmitBtn");
  CloseBtnBtn = ui::BindButton(*this, "Back/CloseBtn");
  BindButtonEvent();
}

void SubmitAccountInfoPanel::Register(engine::TypeBuilder<SubmitAccountInfoPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("accountInput", &SubmitAccountInfoPanel::accountInput)
      .Field("emailInput", &SubmitAccountInfoPanel::emailInput)
      .Field("backSprites", &SubmitAccountInfoPanel::backSprites)
      .Field("closeBtnSprites", &SubmitAccountInfoPanel::closeBtnSprites)
      .Field("titleIconSprites", &SubmitAccountInfoPanel::titleIconSprites)
      .Field("submitSprites", &SubmitAccountInfoPanel::submitSprites)
      .Field("inputBackSprites", &SubmitAccountInfoPanel::inputBackSprites)
      .Field("inputSprites", &SubmitAccountInfoPanel::inputSprites)
      .Field("desTextColors", &SubmitAccountInfoPanel::desTextColors);
  t.Method("OnSubmitBtnBtnClick", &SubmitAccountInfoPanel::OnSubmitBtnBtnClick);
}

void SubmitAccountInfoPanel::BindButtonEvent() {
  OnClick(SubmitBtnBtn.Get(), this, &SubmitAccountInfoPanel::OnSubmitBtnBtnClick);
  OnClick(CloseBtnBtn.Get(), this, &SubmitAccountInfoPanel::OnCloseBtnBtnClick);
}

void SubmitAccountInfoPanel::LShow() {
  UIPanel::LShow();
  _pop.Open(*this);
  // The pointer form of any_cast gives null for another type instead of throwing. Without a usable
  // argument the currency of the previous showing stays, which is PayPal at first.
  if (!Args.empty())
    if (const auto* c = std::any_cast<ui::CurrencyName>(&Args[0])) _currencyName = *c;
  const bool paypal = _currencyName == ui::CurrencyName::PayPal;
  SetText(
      DesText(),
      paypal ? RedeemText("Redeem.Account.PayPalDes", "Please enter your paypal account and email address.")
             : RedeemText("Redeem.Account.AmazonDes", "Please enter your amazon account and email address."));
  SetText(AccountInputPlaceholderText(), paypal
                                             ? RedeemText("Redeem.Account.PayPalAccount", "Paypal Account")
                                             : RedeemText("Redeem.Account.AmazonAccount", "Amazon Account"));
  SetText(EmailInputPlaceholderText(), RedeemText("Redeem.Account.Email", "Email"));
  SetText(SubmitBtnTextText(), RedeemText("Redeem.Account.Submit", "SUBMIT"));
  // Every currency but PayPal takes entry 1, along with the Amazon texts above.
  const size_t style = paypal ? 0 : 1;
  SetSprite(BackImg(), StyleEntry(backSprites, style));
  SetSprite(CloseBtnImg(), StyleEntry(closeBtnSprites, style));
  SetSprite(TitleImageImg(), StyleEntry(titleIconSprites, style));
  SetSprite(SubmitBtnImg(), StyleEntry(submitSprites, style));
  SetSprite(InputBackImg(), StyleEntry(inputBackSprites, style));
  for (engine::InputField* field : {accountInput.Get(), emailInput.Get()})
    if (field)
      SetSprite(field->GetGameObject().GetComponent<engine::Image>(), StyleEntry(inputSprites, style));
  if (engine::Text* des = DesText()) des->color = StyleEntry(desTextColors, style, des->color);

  // A valid submit turned the button off, so a panel that is shown again needs it back on.
  if (engine::Button* submit = SubmitBtnBtn.Get()) submit->interactable = true;
  RedeemAccount stored;
  if (RdmRedeemManager* manager = RdmRedeemManager::Instance.Get())
    stored = manager->GetAccount(_currencyName);
  // Either both inputs get the stored texts or both are cleared, which also wipes what was typed
  // in an earlier showing.
  const bool filled = stored.IsFilled();
  if (engine::InputField* field = accountInput.Get()) field->SetText(filled ? stored.account : "");
  if (engine::InputField* field = emailInput.Get()) field->SetText(filled ? stored.email : "");
}

void SubmitAccountInfoPanel::OnSubmitBtnBtnClick() {
  if (!isShowIng) return;
  // The e-mail is checked first, so when both texts fail only EmailError is shown. A missing input
  // counts as an empty text.
  const std::string email = TrimWhiteSpace(emailInput.Get() ? emailInput->GetText() : "");
  if (!RdmNS::RdmBase::CheckEmail(email)) {
    ShowResult(_currencyName, SubmitResultType::EmailError);
    return;
  }
  const std::string account = TrimWhiteSpace(accountInput.Get() ? accountInput->GetText() : "");
  if (!RdmNS::RdmBase::CheckEmail(account)) {
    ShowResult(_currencyName, SubmitResultType::AccountError);
    return;
  }
  // Turned off before hiding, so that a second click while the panel closes cannot submit again.
  if (engine::Button* submit = SubmitBtnBtn.Get()) submit->interactable = false;
  Hide(RedeemAccount{_currencyName, account, email});
}

void SubmitAccountInfoPanel::LHide() {
  // A handle and not a bare pointer, because the panel may be destroyed before the close callback
  // runs. The qualified call in it avoids entering this override a second time.
  engine::Handle<SubmitAccountInfoPanel> self(this);
  _pop.Close(*this, [self] {
    if (SubmitAccountInfoPanel* p = self.Get()) p->UIPanel::LHide();
  });
}

}  // namespace reward
