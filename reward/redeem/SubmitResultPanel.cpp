/*
 * Fills a result dialog from loosely typed show arguments: the currency picks sprites and text
 * colours, the result type picks title and message, and an optional third argument supplies the
 * request ID. Awake binds the button before its click handler, LShow refreshes the widgets on each
 * show, and LHide leaves the base hide to the callback of the closing pop.
 */
#include "reward/redeem/SubmitResultPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"
#include "ui/CurrencyName.h"

namespace reward {

void SubmitResultPanelComponents::Awake() {
  UIPanel::Awake();
  // The handle has to be filled first: BindButtonEvent is virtual, and the panel's override reads
  // OkBtnBtn to attach the click.
  OkBtnBtn = ui::BindButton(*this, "Back/OkBtn");
  BindButtonEvent();
}

void SubmitResultPanel::Register(engine::TypeBuilder<SubmitResultPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("iconSprites", &SubmitResultPanel::iconSprites)
      .Field("backSprites", &SubmitResultPanel::backSprites)
      .Field("okSprites", &SubmitResultPanel::okSprites)
      .Field("desTextColor", &SubmitResultPanel::desTextColor)
      .Field("idTextColor", &SubmitResultPanel::idTextColor);
}

void SubmitResultPanel::BindButtonEvent() {
  OnClick(OkBtnBtn.Get(), this, &SubmitResultPanel::OnOkBtnBtnClick);
}

void SubmitResultPanel::LShow() {
  UIPanel::LShow();
  _pop.Open(*this);
  // Style 2 is the fallback as well as the iPhone12 look: a missing first argument, or one that
  // does not hold a CurrencyName, ends up here. Amazon gives 1 and so reads entry 1 of the sprite
  // and colour lists.
  size_t style = 2;
  if (!Args.empty())
    if (const auto* c = std::any_cast<ui::CurrencyName>(&Args[0]))
      style = *c == ui::CurrencyName::PayPal ? 0 : *c == ui::CurrencyName::Amazon ? 1 : 2;
  SetSprite(BackImg(), StyleEntry(backSprites, style));
  SetSprite(IconImg(), StyleEntry(iconSprites, style));
  SetSprite(OkBtnImg(), StyleEntry(okSprites, style));
  if (engine::Text* result = ResultText()) result->color = StyleEntry(desTextColor, style, result->color);
  if (engine::Text* id = IdText()) id->color = StyleEntry(idTextColor, style, id->color);

  // Reset on every show, so a second argument of another type reports a failure rather than the
  // previous show's result.
  _type = SubmitResultType::SubmitFailed;
  if (Args.size() >= 2) {
    if (const auto* t = std::any_cast<SubmitResultType>(&Args[1])) _type = *t;
  } else {
    engine::Log::Error("Result panel: shown without (currency, result type)");
  }
  std::string id;
  if (Args.size() >= 3) {
    // any_cast on a pointer gives null on a type mismatch instead of throwing, so the types are
    // tried in turn: an int64_t 42 becomes "42", and an unmatched type leaves the ID empty.
    if (const auto* s = std::any_cast<std::string>(&Args[2]))
      id = *s;
    else if (const auto* n = std::any_cast<int32_t>(&Args[2]))
      id = std::to_string(*n);
    else if (const auto* l = std::any_cast<int64_t>(&Args[2]))
      id = std::to_string(*l);
  }
  SetText(OkBtnTextText(), RedeemText("Redeem.Result.Ok", "OK"));
  // Hidden for the other results, which leave the ID text as it was.
  ShowWidget(IdText(), _type == SubmitResultType::SubmitSuccess);
  switch (_type) {
    case SubmitResultType::EmailError:
      SetText(TitleText(), RedeemText("Redeem.Result.ErrorTitle", "ERROR"));
      SetText(ResultText(), RedeemText("Redeem.Result.EmailError", "Email address error."));
      break;
    case SubmitResultType::AccountError:
      SetText(TitleText(), RedeemText("Redeem.Result.ErrorTitle", "ERROR"));
      SetText(ResultText(), RedeemText("Redeem.Result.AccountError", "Account error."));
      break;
    case SubmitResultType::SubmitSuccess:
      SetText(TitleText(), RedeemText("Redeem.Result.SubmittedTitle", "SUBMITTED"));
      SetText(ResultText(), RedeemText("Redeem.Result.Submitted", "Your redeem request has been submitted."));
      SetText(IdText(), "ID:" + id);
      break;
    case SubmitResultType::SubmitFailed:
      SetText(TitleText(), RedeemText("Redeem.Result.FailTitle", "FAIL TO SUBMIT"));
      SetText(ResultText(), RedeemText("Redeem.Result.Failed", "Server not responding."));
      break;
    case SubmitResultType::AddressError:
      SetText(TitleText(), RedeemText("Redeem.Result.ErrorTitle", "ERROR"));
      SetText(ResultText(),
              RedeemText("Redeem.Result.AddressError", "Please make sure your information is correct."));
      break;
  }
}

void SubmitResultPanel::LHide() {
  // The callback may run after the panel is gone, so it holds a handle and does the base hide only
  // if the panel still exists.
  engine::Handle<SubmitResultPanel> self(this);
  _pop.Close(*this, [self] {
    if (SubmitResultPanel* p = self.Get()) p->UIPanel::LHide();
  });
}

}  // namespace reward
