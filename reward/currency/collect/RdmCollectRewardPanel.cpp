/*
 * Presents a granted amount and turns the player's choice into a payment or a plain close. LShow
 * reads the event and the decision from Args, picks the buttons to show and starts the opening
 * tweens. The video, normal and double buttons all end in CollectPoint, which pays through
 * CurrencyCollectManager and hides the panel, while the close button hides it without paying and
 * may lead on to ShowInterPanel. LHide plays the closing tweens first and calls the base LHide
 * only after the backdrop has faded.
 */
#include "reward/currency/collect/RdmCollectRewardPanel.h"

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/collect/ShowInterPanel.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "ui/RdmReUsePanelMark.h"

namespace reward {

namespace {

constexpr float kBackdropAlpha = 0.8f;
constexpr float kFadeInSeconds = 0.3f;
constexpr float kPopSeconds = 0.4f;
constexpr float kCloseButtonDelay = 1.0f;
// Slightly longer than the 0.4 s shrink that starts with it, so the body has finished shrinking
// when the fade's end closes the panel.
constexpr float kFadeOutSeconds = 0.41f;
constexpr float kLightDegreesPerSecond = 45.0f;
// Screens less elongated than this (tablets) get a smaller body.
constexpr float kTallScreenRatio = 1.4f;

template <class T>
void ShowObject(T* widget, bool shown) {
  if (widget) widget->GetGameObject().SetActive(shown);
}

}  // namespace

void RdmCollectRewardPanelComponents::Awake() {
  UIPanel::Awake();
  VideoCollectBtnBtn = ui::BindButton(*this, "Back/VideoCollectBtn");
  NormalCollectBtnBtn = ui::BindButton(*this, "Back/NormalCollectBtn");
  ClaimX2BtnBtn = ui::BindButton(*this, "Back/ClaimX2Btn");
  CloseBtnBtn = ui::BindButton(*this, "Back/CloseBtn");
  // Must come after the four lookups, because the handlers are attached to the buttons found
  // there.
  BindButtonEvent();
}

void RdmCollectRewardPanel::Register(engine::TypeBuilder<RdmCollectRewardPanel>& t) { t.Base<ui::UIPanel>(); }

void RdmCollectRewardPanel::Awake() {
  RdmCollectRewardPanelComponents::Awake();
  ui::CurrencyName currency = ui::CurrencyName::PayPal;
  if (auto* mark = GetGameObject().GetComponent<ui::RdmReUsePanelMark>())
    currency = mark->currencyName;
  else
    engine::Log::Error("Collect panel \"" + GetGameObject().Path() + "\": no RdmReUsePanelMark, taken as PayPal");
  _currencyConfig = CurrencyManager::GetCurrencyConfig(currency);
}

void RdmCollectRewardPanel::BindButtonEvent() {
  engine::Handle<RdmCollectRewardPanel> self(this);
  auto bind = [&self](engine::Handle<engine::Button>& button, void (RdmCollectRewardPanel::*handler)()) {
    // A button absent from this copy of the panel is skipped. The listener holds a handle, so a
    // click after the panel is gone does nothing.
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self, handler] {
        if (RdmCollectRewardPanel* p = self.Get()) (p->*handler)();
      });
  };
  bind(VideoCollectBtnBtn, &RdmCollectRewardPanel::OnVideoCollectBtnBtnClick);
  bind(NormalCollectBtnBtn, &RdmCollectRewardPanel::OnNormalCollectBtnBtnClick);
  bind(ClaimX2BtnBtn, &RdmCollectRewardPanel::OnClaimX2BtnBtnClick);
  bind(CloseBtnBtn, &RdmCollectRewardPanel::OnCloseBtnBtnClick);
}

// Ends both opening and closing tweens. Without it, a panel shown again during its closing fade
// would be hidden when that fade completes.
void RdmCollectRewardPanel::StopTransition() {
  for (engine::TweenPtr* t : {&_fade, &_scale, &_closeScale}) {
    if (*t) (*t)->Kill();
    t->reset();
  }
}

void RdmCollectRewardPanel::LShow() {
  UIPanel::LShow();
  if (Args.size() >= 2) {
    // The pointer form of any_cast gives null on a type mismatch, in which case the earlier event
    // or decision stays in place.
    if (const auto* e = std::any_cast<RdmEventName>(&Args[0])) _eventName = *e;
    if (const auto* r = std::any_cast<RdmNS::CanShowResult>(&Args[1])) _rdmResult = *r;
  } else {
    engine::Log::Error("Collect panel \"" + GetGameObject().Path() + "\": shown without (event, decision)");
  }
  if (engine::Text* amount = PayPalPointNumberText())
    amount->text = "+" + CurrencyManager::CovertToDisplayString(_rdmResult.value);
  UpdateTitleText(_eventName);

  StopTransition();
  engine::Image* black = BlackImg();
  engine::Image* back = BackImg();
  engine::Button* close = CloseBtnBtn.Get();
  // Start values for the tweens below; a panel that was closed halfway would otherwise open from
  // wherever it stopped.
  if (black) black->color.a = 0.0f;
  if (back) back->GetTransform().SetLocalScale({0, 0, 1});
  if (close) close->GetTransform().SetLocalScale({0, 0, 1});
  // Undoes the lock that CollectPoint set when the previous offer was taken.
  SetCollectButtonsInteractable(true);

  // doubleRule shows the normal and the double button, direct shows the normal one alone, and any
  // other condition shows the video button alone.
  const RdmNS::PickCondition pick = _rdmResult.pickCondition;
  ShowObject(VideoCollectBtnBtn.Get(),
             pick != RdmNS::PickCondition::doubleRule && pick != RdmNS::PickCondition::direct);
  ShowObject(NormalCollectBtnBtn.Get(),
             pick == RdmNS::PickCondition::doubleRule || pick == RdmNS::PickCondition::direct);
  ShowObject(ClaimX2BtnBtn.Get(), pick == RdmNS::PickCondition::doubleRule);

  const engine::ObjectHandle link(this);
  if (black) _fade = engine::tween::Fade(*black, kBackdropAlpha, kFadeInSeconds)->SetLink(link);
  // A ratio of 1.33 gives a body scale of 0.8, a ratio of 1.78 gives 1.
  const float bodyScale = RdmSdkManager::Ratio() < kTallScreenRatio ? 0.8f : 1.0f;
  if (back)
    _scale = engine::tween::Scale(back->GetTransform(), bodyScale, kPopSeconds)
                 ->SetEase(engine::Ease::OutBack)
                 ->SetLink(link);
  // With the 1 s delay and the 0.4 s pop, the close button reaches full size 1.4 s after the panel
  // opens.
  if (close)
    _closeScale = engine::tween::Scale(close->GetTransform(), 1.0f, kPopSeconds)
                      ->SetEase(engine::Ease::OutBack)
                      ->SetDelay(kCloseButtonDelay)
                      ->SetLink(link);
}

// Plays the closing animation and leaves the actual hiding to its end. If there is no backdrop to
// fade, the base LHide runs at once.
void RdmCollectRewardPanel::LHide() {
  StopTransition();
  engine::Handle<RdmCollectRewardPanel> self(this);
  auto closed = [self] {
    if (RdmCollectRewardPanel* p = self.Get()) p->UIPanel::LHide();
  };
  const engine::ObjectHandle link(this);
  if (engine::Image* back = BackImg())
    _scale = engine::tween::Scale(back->GetTransform(), engine::Vector3{0, 0, 1}, kPopSeconds)
                 ->SetEase(engine::Ease::InBack)
                 ->SetLink(link);
  if (engine::Image* black = BlackImg())
    _fade = engine::tween::Fade(*black, 0.0f, kFadeOutSeconds)->SetLink(link)->OnComplete(closed);
  else
    closed();
}

void RdmCollectRewardPanel::Update() {
  // Scaled by frame time, so a full turn takes 8 seconds at any frame rate.
  if (engine::Image* light = LightImg()) light->GetTransform().Rotate(kLightDegreesPerSecond * GetTime().DeltaTime());
}

void RdmCollectRewardPanel::UpdateTitleText(RdmEventName) {
  if (engine::Text* title = TitleText()) title->textKey = "Collect.Title";
}

void RdmCollectRewardPanel::SetCollectButtonsInteractable(bool interactable) {
  for (auto* button : {VideoCollectBtnBtn.Get(), NormalCollectBtnBtn.Get(), ClaimX2BtnBtn.Get()})
    if (button) button->interactable = interactable;
}

void RdmCollectRewardPanel::OnVideoCollectBtnBtnClick() {
  // The panel may be destroyed while the video plays, so the callback goes through a handle.
  engine::Handle<RdmCollectRewardPanel> self(this);
  RdmSdkManager::TryToShowRewardVideo(_eventName, [self] {
    if (RdmCollectRewardPanel* p = self.Get()) p->CollectPoint();
  });
}

void RdmCollectRewardPanel::OnNormalCollectBtnBtnClick() { CollectPoint(); }

void RdmCollectRewardPanel::OnClaimX2BtnBtnClick() {
  engine::Handle<RdmCollectRewardPanel> self(this);
  RdmSdkManager::TryToShowRewardVideo(_eventName, [self] {
    RdmCollectRewardPanel* p = self.Get();
    if (!p) return;
    // Doubled in the stored decision because CollectPoint passes that on whole: an offer of 5 is
    // paid as 10.
    p->_rdmResult.value *= 2.0f;
    p->CollectPoint();
  });
}

void RdmCollectRewardPanel::CollectPoint() {
  // A late video reward after the offer was collected or closed must not pay again.
  if (!isShowIng) return;
  // The panel stays visible during the closing animation, so the collect buttons are locked
  // against further taps.
  SetCollectButtonsInteractable(false);
  CurrencyCollectManager::GetRdmCurrencyWithTween(_currencyConfig.currencyName, _rdmResult);
  Hide();
}

void RdmCollectRewardPanel::OnCloseBtnBtnClick() {
  if (!isShowIng) return;
  Hide();
  // Closing an offer of this event ends here; for other events the lead-in follows if the ad
  // object exists and reports isInterAvailable.
  if (_eventName == RdmEventName::FreePP) return;
  OrvelNS::RdmSdkAdvertisement* ads = OrvelNS::RdmSdkAdvertisement::instance;
  if (!ads || !ads->isInterAvailable) return;
  try {
    ShowInterPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    // Logged by the registry; the lead-in is optional content.
  }
}

}  // namespace reward
