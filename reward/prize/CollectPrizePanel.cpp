/*
 * Presents a won prize and animates its progress bar when Get is tapped. LShow takes the prize and
 * the decision from Args and draws them without animation; the tap draws them again with the bar
 * moving, then a coroutine hides the panel. Both draws go through UpdateInfo, which reads the
 * progress afresh, so the second one picks up a balance changed since opening.
 */
#include "reward/prize/CollectPrizePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"

namespace reward {

void CollectPrizePanelComponents::Awake() {
  UIPanel::Awake();
  // BindButtonEvent reads this handle, so it has to be bound first.
  GetBtnBtn = ui::BindButton(*this, "GetBtn");
  BindButtonEvent();
}

void CollectPrizePanel::Register(engine::TypeBuilder<CollectPrizePanel>& t) {
  t.Base<ui::UIPanel>();
  t.Method("OnGetBtnBtnClick", &CollectPrizePanel::OnGetBtnBtnClick);
}

void CollectPrizePanel::BindButtonEvent() {
  OnClick(GetBtnBtn.Get(), this, &CollectPrizePanel::OnGetBtnBtnClick);
}

void CollectPrizePanel::LShow() {
  UIPanel::LShow();
  // The tap of an earlier showing left the button off.
  if (engine::Button* get = GetBtnBtn.Get()) get->interactable = true;
  // Cleared first, so that a showing without usable arguments is drawn empty instead of with the
  // previous prize.
  _prizeConfig.reset();
  _result = RdmNS::CanShowResult();
  if (Args.size() >= 2) {
    // The pointer form of any_cast gives null for another type instead of throwing. Both arguments
    // must match, or neither is used.
    const auto* prize = std::any_cast<PrizeConfig>(&Args[0]);
    const auto* result = std::any_cast<RdmNS::CanShowResult>(&Args[1]);
    if (prize && result) {
      _prizeConfig = *prize;
      _result = *result;
    }
  }
  UpdateInfo(false);
}

void CollectPrizePanel::UpdateInfo(bool tween) {
  // A fill still running would keep writing to the bar over the value set below.
  if (_fill) _fill->Kill();
  _fill.reset();
  if (!_prizeConfig) {
    SetText(PrizeDesTextText(), "");
    SetText(ProgressTextText(), "");
    SetText(ProgressDetailText(), "");
    if (engine::Image* fill = ProgressFillImg()) fill->fillAmount = 0;
    return;
  }
  const PrizeConfig& prize = *_prizeConfig;
  SetSprite(PrizeIconImg(), prize.prizeSprite);
  SetSprite(PuzzleIconImg(), prize.puzzleSprite);
  SetText(PrizeDesTextText(),
          RedeemText("Prize.Collect.Des", "{0} Puzzle * {1}",
                     {prize.DisplayName(), CurrencyManager::CovertToDisplayString(_result.value)}));
  SetText(ProgressTextText(), prize.ProgressText());
  SetText(ProgressDetailText(),
          RedeemText("Prize.Collect.Detail", "Collect {0} puzzles of {1} to redeem",
                     {CurrencyManager::CovertToDisplayString(prize.TargetValue()), prize.DisplayName()}));
  if (engine::Image* fill = ProgressFillImg()) {
    if (tween)
      _fill = engine::tween::FillAmount(*fill, prize.Progress(), kFillSeconds)
                  ->SetLink(engine::ObjectHandle(this));
    else
      fill->fillAmount = prize.Progress();
  }
}

void CollectPrizePanel::OnGetBtnBtnClick() {
  engine::Button* get = GetBtnBtn.Get();
  // The button is turned off after the first tap, so a second tap cannot start another HideLater.
  if (!isShowIng || (get && !get->interactable)) return;
  UpdateInfo(true);
  if (get) get->interactable = false;
  StartCoroutine(HideLater());
}

engine::Routine CollectPrizePanel::HideLater() {
  // Longer than the 0.3 s fill, so the bar reaches its end before the panel goes.
  co_await engine::WaitForSeconds(kHideDelaySeconds);
  Hide();
}

void CollectPrizePanel::Update() {
  // Scaled by the frame time to keep the speed independent of the frame rate: a 0.02 s frame turns
  // the light by 0.6 degrees.
  if (engine::Image* light = LightImg())
    light->GetTransform().Rotate(-kLightDegreesPerSecond * GetTime().DeltaTime());
}

}  // namespace reward
