/*
 * Runs one currency's wallet screen. Awake reads the currency from the object's mark, fetches its
 * configuration and subscribes to its balance, so the amounts and visible cards follow each
 * change. The first show creates the cards from the template and later shows refresh them. Showing
 * and hiding animate the backdrop's alpha and the panel's scale, and the base class hides the
 * panel only when the shrinking ends. The account button opens a separate panel whose result is
 * stored through RdmRedeemManager.
 */
#include "reward/redeem/RdmWalletDetailPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemCardUI.h"
#include "reward/redeem/RedeemText.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "ui/RdmReUsePanelMark.h"

namespace reward {

namespace {
constexpr float kBackdropAlpha = 0.8f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kScaleSeconds = 0.4f;
constexpr float kTallScreenRatio = 1.4f;

// There is no default branch, so compilers that check switches can point out a currency added
// without a title. Such a value gets an empty title.
std::string TitleOf(ui::CurrencyName currency) {
  switch (currency) {
    case ui::CurrencyName::PayPal:
      return RedeemText("Wallet.Title.PayPal", "CASH WALLET");
    case ui::CurrencyName::Amazon:
      return RedeemText("Wallet.Title.Amazon", "GIFT CARD WALLET");
    case ui::CurrencyName::iPhone12:
      return RedeemText("Wallet.Title.iPhone12", "PUZZLE PIECES");
  }
  return {};
}
}  // namespace

void RdmWalletDetailPanelComponents::Awake() {
  UIPanel::Awake();
  CloseBtnBtn = ui::BindButton(*this, "Back/TopLayout/CloseBtn");
  NotReachTimeContentBtnBtn = ui::BindButton(*this, "Back/NotReachTimeContent/NotReachTimeContentBtn");
  // Must come after the two lookups above, because the override passes the button handles on to
  // OnClick.
  BindButtonEvent();
}

void RdmWalletDetailPanel::Register(engine::TypeBuilder<RdmWalletDetailPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("cardTemplate", &RdmWalletDetailPanel::cardTemplate);
}

void RdmWalletDetailPanel::BindButtonEvent() {
  OnClick(CloseBtnBtn.Get(), this, &RdmWalletDetailPanel::OnCloseBtnBtnClick);
  OnClick(NotReachTimeContentBtnBtn.Get(), this, &RdmWalletDetailPanel::OnNotReachTimeContentBtnBtnClick);
}

void RdmWalletDetailPanel::Awake() {
  RdmWalletDetailPanelComponents::Awake();
  ui::CurrencyName currency = ui::CurrencyName::PayPal;
  if (auto* mark = GetGameObject().GetComponent<ui::RdmReUsePanelMark>())
    currency = mark->currencyName;
  else
    engine::Log::Error("Wallet \"" + GetGameObject().Path() + "\": no RdmReUsePanelMark, taken as PayPal");
  // When the lookup throws, the panel goes on with a default configuration that carries only the
  // currency, which the title, the account button and the account storage read.
  try {
    _currencyConfig = CurrencyManager::GetCurrencyConfig(currency);
  } catch (const CurrencyError& e) {
    engine::Log::Error(std::string("Wallet: ") + e.what());
    _currencyConfig.currencyName = currency;
  }
  // The balance callback may run after this panel is destroyed, so it goes through a handle and
  // returns when that is empty.
  engine::Handle<RdmWalletDetailPanel> self(this);
  const bool pieces = currency == ui::CurrencyName::iPhone12;
  CurrencyManager::OnCoinChanged(
      [self, pieces](float value) {
        RdmWalletDetailPanel* p = self.Get();
        if (!p) return;
        const std::string text = (pieces ? "" : "$") + CurrencyManager::CovertToDisplayString(value);
        SetText(p->PaypalPointAmountText(), text);
        SetText(p->NotReachTimePaypalPointAmountText(), text);
        // A balance that moves can make a card redeemable or not.
        if (p->isShowIng) p->UpdateCardInfo();
      },
      currency);
  SetText(NotReachTimeContentText2Text(), RedeemText("Wallet.OneDay", "How Money can you get in 1 Days"));
}

// Called before each show and hide, so that an unfinished animation does not compete with the new
// one for the same alpha and scale.
void RdmWalletDetailPanel::StopTransition() {
  for (engine::TweenPtr* t : {&_fade, &_scale}) {
    if (*t) (*t)->Kill();
    t->reset();
  }
}

void RdmWalletDetailPanel::LShow() {
  UIPanel::LShow();
  StopTransition();
  const engine::ObjectHandle link(this);
  if (engine::Image* black = BlackImg()) {
    black->color.a = 0.0f;
    _fade = engine::tween::Fade(*black, kBackdropAlpha, kFadeSeconds)->SetLink(link);
  }
  if (engine::Image* back = BackImg()) {
    back->GetTransform().SetLocalScale({0, 0, 1});
    // A ratio of 1.33 shows the panel at 0.8 of its size, and 1.78 at full size.
    const float scale = RdmSdkManager::Ratio() < kTallScreenRatio ? 0.8f : 1.0f;
    _scale = engine::tween::Scale(back->GetTransform(), engine::Vector3{scale, scale, 1}, kScaleSeconds)
                 ->SetEase(engine::Ease::OutBack)
                 ->SetLink(link);
  }
  SetText(TitleText(), TitleOf(_currencyConfig.currencyName));

  if (!_cardsCreated) {
    // Set before the loop, so creation is tried once per panel even if the loop breaks off early.
    _cardsCreated = true;
    engine::GameObject* original = cardTemplate.Get();
    engine::Image* layout = RedeemCardLayoutImg();
    const std::vector<RdmNS::RdmItem> items = _currencyConfig.GetItems();
    // A missing template or layout ends the loop before its first pass and leaves the wallet
    // without cards. The position in the list becomes the card's index, so the order of the items
    // matters.
    for (size_t i = 0; i < items.size() && original && layout; ++i) {
      engine::GameObject* copy = engine::Instantiate(*original, &layout->GetGameObject());
      RedeemCardUI* card = copy ? copy->GetComponent<RedeemCardUI>() : nullptr;
      if (!card) {
        engine::Log::Error("Wallet: the card template has no RedeemCardUI");
        break;
      }
      // The copy is activated explicitly, so a template kept inactive still yields visible cards.
      // The wallet handle is set before InitCard runs.
      copy->SetActive(true);
      card->wallet = engine::Handle<ui::UIPanel>(this);
      card->InitCard(items[i], _currencyConfig.currencyName, static_cast<int>(i));
      _redeemCardUis.emplace_back(card);
    }
  } else {
    UpdateCardInfo();
  }
  RelabelAccountButton();
}

void RdmWalletDetailPanel::RelabelAccountButton() {
  RdmRedeemManager* manager = RdmRedeemManager::Instance.Get();
  // Without a manager the account counts as not filled. For iPhone12 an unfilled account leaves
  // the label's text as it is.
  const bool filled = manager && manager->GetAccount(_currencyConfig.currencyName).IsFilled();
  if (filled)
    SetText(NotReachTimeContentBtnTextText(), RedeemText("Wallet.Rebind", "REBIND"));
  else if (_currencyConfig.currencyName == ui::CurrencyName::Amazon)
    SetText(NotReachTimeContentBtnTextText(), RedeemText("Wallet.FillAmazon", "FILL IN THE AMAZON ACCOUNT"));
  else if (_currencyConfig.currencyName == ui::CurrencyName::PayPal)
    SetText(NotReachTimeContentBtnTextText(), RedeemText("Wallet.FillPayPal", "FILL IN THE PAYPAL ACCOUNT"));
}

// Holds the shown panel on its card view by setting the three objects again on each frame, which
// overrides a change made to them elsewhere.
void RdmWalletDetailPanel::Update() {
  if (!isShowIng) return;
  if (engine::Image* layout = RedeemCardLayoutImg()) layout->GetGameObject().SetActive(true);
  if (engine::Text* amount = PaypalPointAmountText()) amount->GetGameObject().SetActive(true);
  if (engine::RectTransform* notReach = NotReachTimeContentRect()) notReach->GetGameObject().SetActive(false);
}

void RdmWalletDetailPanel::OnNotReachTimeContentBtnBtnClick() {
  const ui::CurrencyName currency = _currencyConfig.currencyName;
  engine::Handle<RdmWalletDetailPanel> self(this);
  try {
    SubmitAccountInfoPanel::ShowPanel({currency}).OnPanelHide([self, currency](const std::any& result) {
      // The pointer form of any_cast gives null for an empty or different result, so a panel
      // closed without an account changes nothing.
      const auto* account = std::any_cast<RedeemAccount>(&result);
      if (!account) return;
      if (RdmRedeemManager* manager = RdmRedeemManager::Instance.Get())
        manager->SetAccount(currency, account->account, account->email);
      // Relabelling follows SetAccount because it reads the stored account. The account is kept
      // even if this wallet is gone by then.
      if (RdmWalletDetailPanel* p = self.Get()) p->RelabelAccountButton();
    });
  } catch (const ui::MissingPanelError&) {
  }
}

void RdmWalletDetailPanel::LHide() {
  StopTransition();
  engine::Handle<RdmWalletDetailPanel> self(this);
  auto closed = [self] {
    // The qualified call reaches the base class version. A plain LHide would enter this override
    // again and restart the animation.
    if (RdmWalletDetailPanel* p = self.Get()) p->UIPanel::LHide();
  };
  const engine::ObjectHandle link(this);
  if (engine::Image* black = BlackImg())
    _fade = engine::tween::Fade(*black, 0.0f, kFadeSeconds)->SetLink(link);
  engine::Image* back = BackImg();
  // With no Back image there is no scale animation whose end could close the panel, so it closes
  // at once.
  if (!back) {
    closed();
    return;
  }
  // Closing hangs on the scale because it is the longer of the two, 0.4 s against 0.3 s for the
  // fade.
  _scale = engine::tween::Scale(back->GetTransform(), engine::Vector3{0, 0, 1}, kScaleSeconds)
               ->SetEase(engine::Ease::InBack)
               ->SetLink(link)
               ->OnComplete(closed);
}

void RdmWalletDetailPanel::UpdateCardInfo() {
  for (const auto& h : _redeemCardUis)
    if (RedeemCardUI* card = h.Get()) card->UpdateInfo();
}

// Gives the cards still alive in creation order. A destroyed card is left out, so a position here
// can differ from the item's index.
std::vector<RedeemCardUI*> RdmWalletDetailPanel::Cards() const {
  std::vector<RedeemCardUI*> cards;
  for (const auto& h : _redeemCardUis)
    if (RedeemCardUI* card = h.Get()) cards.push_back(card);
  return cards;
}

}  // namespace reward
