/*
 * Runs the choose-four round from deal to payout. LShow resets the panel, asks the SDK manager for
 * one decision per slot and starts Sequence, which counts down, turns the cards over, reorders the
 * decisions and deals them back to the cards. A click then plays a rewarded video whose callback
 * turns that card up and passes its decision to the currency collect manager. Decisions live both
 * in _results and on the cards; clicks and payouts use the card's own copy. Tweens and callbacks
 * outlast the calls that start them, so they hold handles and check them.
 */
#include "reward/currency/collect/ChooseFourRewardPanel.h"

#include <chrono>
#include <random>

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/collect/FlyRewardManager.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace reward {

namespace {
constexpr float kCardMoveSeconds = 0.6f;
// Spent at the centre between the two moves, so a card's whole trip takes 0.6 + 0.5 + 0.6 = 1.7 s.
constexpr float kCardReturnDelay = 0.5f;
}  // namespace

void ChooseFourRewardPanelComponents::Awake() {
  UIPanel::Awake();
  // Must come before BindButtonEvent(), which resolves this handle to attach the close listener.
  CloseBtnBtn = ui::BindButton(*this, "CloseBtn");
  BindButtonEvent();
}

void ChooseFourRewardPanel::Register(engine::TypeBuilder<ChooseFourRewardPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("btnUis", &ChooseFourRewardPanel::btnUis);
}

bool ChooseFourRewardPanel::IsShowing() {
  ui::UIManager* manager = ui::UIManager::Instance();
  if (!manager) return false;
  for (const auto& h : manager->Panels())
    if (auto* p = dynamic_cast<ChooseFourRewardPanel*>(h.Get()); p && p->isShowIng) return true;
  return false;
}

void ChooseFourRewardPanel::BindButtonEvent() {
  engine::Handle<ChooseFourRewardPanel> self(this);
  // Each card returns here after the shuffle: its place in the layout when the panel is created.
  _homePositions.assign(btnUis.size(), engine::Vector2{});
  if (engine::Button* close = CloseBtnBtn.Get())
    close->onClick.AddListener([self] {
      if (ChooseFourRewardPanel* p = self.Get()) p->OnCloseBtnBtnClick();
    });
  for (size_t i = 0; i < btnUis.size(); ++i) {
    ChooseFourRewardBtnUI* card = btnUis[i].Get();
    if (!card) continue;
    if (engine::RectTransform* rect = card->GetGameObject().GetRectTransform()) _homePositions[i] = rect->anchoredPosition;
    if (engine::Button* b = card->btn.Get())
      b->onClick.AddListener([self, i] {
        if (ChooseFourRewardPanel* p = self.Get()) p->OnCardClick(static_cast<int>(i));
      });
  }
}

void ChooseFourRewardPanel::LShow() {
  UIPanel::LShow();
  // If the panel is shown again while an earlier Sequence is still running, that routine would
  // flip and reorder the cards of the new deal.
  StopAllCoroutines();
  for (engine::TweenPtr* t : {&_fade, &_scale, &_closeScale})
    if (*t) (*t)->Kill();
  const engine::ObjectHandle link(this);
  if (engine::Image* black = BlackImg()) {
    black->color.a = 0.0f;
    _fade = engine::tween::Fade(*black, 0.8f, 0.3f)->SetLink(link);
  }
  if (engine::Image* back = BackImg()) {
    back->GetTransform().SetLocalScale({0, 0, 1});
    _scale = engine::tween::Scale(back->GetTransform(), 1.0f, 0.4f)->SetEase(engine::Ease::OutBack)->SetLink(link);
  }
  if (engine::Button* close = CloseBtnBtn.Get()) {
    close->GetTransform().SetLocalScale({0, 0, 1});
    _closeScale = engine::tween::Scale(close->GetTransform(), 1.0f, 0.4f)
                      ->SetEase(engine::Ease::OutBack)
                      ->SetDelay(kCloseButtonDelay)
                      ->SetLink(link);
  }

  _results.clear();
  FlyRewardManager* fly = FlyRewardManager::Instance();
  for (int i = 0; i < kSlots; ++i) {
    RdmNS::CanShowResult result;
    // A slot without data logs an error but still adds a default result, so _results ends up with
    // kSlots entries and its indices stay in line with the cards.
    if (fly && i < static_cast<int>(fly->dataList.size()))
      result = RdmSdkManager::GetCanShowResult(fly->dataList[size_t(i)].currencyName, fly->dataList[size_t(i)].eventName);
    else
      engine::Log::Error("Choose-four panel: no slot " + std::to_string(i) + " in FlyRewardManager.dataList");
    _results.push_back(result);
    ChooseFourRewardBtnUI* card = i < static_cast<int>(btnUis.size()) ? btnUis[size_t(i)].Get() : nullptr;
    if (!card) continue;
    // A flip left over from the previous showing would go on scaling the card after the reset
    // below.
    engine::tween::Kill(engine::ObjectHandle(&card->GetTransform()));
    card->GetTransform().SetLocalScale({1, 1, 1});
    if (auto* rect = card->GetGameObject().GetRectTransform()) rect->anchoredPosition = _homePositions[size_t(i)];
    card->ShowFace(true);
    // Stays blocked until the card is back home after the shuffle, so no card can be picked while
    // the decisions are visible or moving.
    card->SetInteractable(false);
    card->SetResult(result);
  }
  if (engine::Text* countDown = CountDownText()) countDown->text = "3";
  // Started last, as it works on the _results and card faces set above. Counted from here, the
  // countdown clears at 1.5 s, the cards start moving at 2.5 s and can be clicked at about 4.2 s;
  // the close button starts to grow at 6 s.
  StartCoroutine(Sequence());
}

engine::Routine ChooseFourRewardPanel::Sequence() {
  // The routine dies with the panel's object (hidden or destroyed), so `this` stays valid here.
  for (const char* step : {"2", "1", ""}) {
    co_await engine::WaitForSeconds(0.5);
    if (engine::Text* countDown = CountDownText()) countDown->text = step;
  }
  // Flip only toggles; the cards turn face down here because LShow left them face up.
  for (const auto& h : btnUis)
    if (ChooseFourRewardBtnUI* card = h.Get()) card->Flip();
  // Longer than the 0.6 s flip, so the cards are fully face down before they move.
  co_await engine::WaitForSeconds(1.0);

  std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::vector<RdmNS::CanShowResult> shuffled;
  for (const RdmNS::CanShowResult& result : _results) {
    size_t at = 0;
    if (!shuffled.empty()) at = std::uniform_int_distribution<size_t>(0, shuffled.size() - 1)(rng);
    shuffled.insert(shuffled.begin() + static_cast<std::ptrdiff_t>(at), result);
  }
  _results = shuffled;

  for (size_t i = 0; i < btnUis.size() && i < _results.size(); ++i) {
    ChooseFourRewardBtnUI* card = btnUis[i].Get();
    engine::RectTransform* rect = card ? card->GetGameObject().GetRectTransform() : nullptr;
    if (!rect) continue;
    engine::Handle<ChooseFourRewardBtnUI> cardHandle(card);
    const engine::Vector2 home = _homePositions[i];
    // Copied because the tween ends after this loop, when a new showing may already have refilled
    // _results.
    const RdmNS::CanShowResult dealt = _results[i];
    engine::tween::AnchorPos(*rect, {0, 0}, kCardMoveSeconds)->OnComplete([cardHandle, home, dealt] {
      ChooseFourRewardBtnUI* c = cardHandle.Get();
      if (!c) return;
      // Swapped while the card is face down at the centre, so the player does not see which
      // decision it receives.
      c->SetResult(dealt);
      engine::RectTransform* r = c->GetGameObject().GetRectTransform();
      engine::tween::AnchorPos(*r, home, kCardMoveSeconds)->SetDelay(kCardReturnDelay)->OnComplete([cardHandle] {
        if (ChooseFourRewardBtnUI* back = cardHandle.Get()) back->SetInteractable(true);
      });
    });
  }
}

void ChooseFourRewardPanel::OnCloseBtnBtnClick() { Hide(); }

void ChooseFourRewardPanel::OnCardClick(int slot) {
  ChooseFourRewardBtnUI* card = slot < static_cast<int>(btnUis.size()) ? btnUis[size_t(slot)].Get() : nullptr;
  OrvelNS::RdmSdkAdvertisement* ads = OrvelNS::RdmSdkAdvertisement::instance;
  // A refused decision has no currency to request a video for, so its card stays face down and the
  // click does nothing.
  if (!card || !ads || !card->Result().currency) return;
  engine::Handle<ChooseFourRewardPanel> self(this);
  ads->ShowRewardVideo(*card->Result().currency, [self, slot] {
    if (ChooseFourRewardPanel* p = self.Get()) p->CollectCard(slot);
  });
}

void ChooseFourRewardPanel::CollectCard(int slot) {
  // The slot was range-checked in OnCardClick before the video was requested, and btnUis keeps its
  // size.
  ChooseFourRewardBtnUI* card = btnUis[size_t(slot)].Get();
  // Also true while the card is still turning up, so a second callback for the same slot cannot
  // pay twice within one deal.
  if (!card || card->IsRewardContent()) return;
  card->SetInteractable(false);
  engine::Handle<ChooseFourRewardBtnUI> cardHandle(card);
  // Payment waits for the flip to finish, about 0.6 s, so the reward is visible before it flies
  // off. The decision is read from the card again at that point.
  card->Flip([cardHandle] {
    ChooseFourRewardBtnUI* c = cardHandle.Get();
    if (!c || !c->Result().currency) return;
    const std::string& currency = *c->Result().currency;
    engine::Log::Info("------" + currency);
    // The decision names its currency as a string; the config supplies the matching enum value
    // that the collect call takes.
    const CurrencyConfig& config = CurrencyManager::GetCurrencyConfig(currency);
    engine::Vector2 start;
    if (engine::RectTransform* rect = c->GetGameObject().GetRectTransform()) start = rect->anchoredPosition;
    CurrencyCollectManager::GetRdmCurrencyWithTween(config.currencyName, c->Result(), start, nullptr);
  });
}

}  // namespace reward
