/*
 * Draws the state of the single prize and leads on to the draw, the achievements, the sign-in week
 * and the redeem flow. UpdateInfo computes the whole view: it reads balance, target and redeemed
 * state anew and keeps none of them, so repeated calls do no harm. LShow, the end of a redeem and
 * the panels that pay rewards go through it. Other panels may be absent from the scene, which
 * shows up as MissingPanelError and is caught where they are used.
 */
#include "reward/prizedaily/PrizeCenter2Panel.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeRedeemFlow.h"
#include "reward/prizedaily/PrizeCenter2AchievementPanel.h"
#include "reward/prizedaily/PrizeCenter2LuckyDrawPanel.h"
#include "reward/prizedaily/PrizeCenterDailyManager.h"
#include "reward/prizedaily/PrizeCenterDailyRewardPanel.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/tasks/TaskText.h"
#include "sdk/rdm/RdmNumbers.h"

namespace reward {
namespace {

std::string TwoDecimals(float value) {
  // 64 characters hold even the largest float: 39 digits, a sign, the point, two decimals and the
  // end mark come to 44.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

}  // namespace

void PrizeCenter2PanelComponents::Awake() {
  UIPanel::Awake();
  LuckyDrawEntryBtnBtn = ui::BindButton(*this, "TopContent/LuckyDrawEntryBtn");
  AchievementEntryBtnBtn = ui::BindButton(*this, "TopContent/AchievementEntryBtn");
  BackBtnBtn = ui::BindButton(*this, "TopContent/BackBtn");
  MyPrizeRuleBtnBtn = ui::BindButton(*this, "PrizeCentent/MyPrizeLabelBack/MyPrizeRuleBtn");
  RedeemPrizeBtnBtn = ui::BindButton(*this, std::string(kDetail) + "/RedeemPrizeBtn");
  // Binding comes last because it reads the five handles filled above.
  BindButtonEvent();
}

void PrizeCenter2Panel::Register(engine::TypeBuilder<PrizeCenter2Panel>& t) {
  t.Base<ui::UIPanel>();
  t.Method("UpdateInfo", &PrizeCenter2Panel::UpdateInfo)
      .Method("OnLuckyDrawEntryBtnBtnClick", &PrizeCenter2Panel::OnLuckyDrawEntryBtnBtnClick)
      .Method("OnAchievementEntryBtnBtnClick", &PrizeCenter2Panel::OnAchievementEntryBtnBtnClick)
      .Method("OnRedeemPrizeBtnBtnClick", &PrizeCenter2Panel::OnRedeemPrizeBtnBtnClick)
      .Method("OnBackBtnBtnClick", &PrizeCenter2Panel::OnBackBtnBtnClick);
}

void PrizeCenter2Panel::BindButtonEvent() {
  OnClick(LuckyDrawEntryBtnBtn.Get(), this, &PrizeCenter2Panel::OnLuckyDrawEntryBtnBtnClick);
  OnClick(AchievementEntryBtnBtn.Get(), this, &PrizeCenter2Panel::OnAchievementEntryBtnBtnClick);
  OnClick(BackBtnBtn.Get(), this, &PrizeCenter2Panel::OnBackBtnBtnClick);
  OnClick(MyPrizeRuleBtnBtn.Get(), this, &PrizeCenter2Panel::OnMyPrizeRuleBtnBtnClick);
  OnClick(RedeemPrizeBtnBtn.Get(), this, &PrizeCenter2Panel::OnRedeemPrizeBtnBtnClick);
}

void PrizeCenter2Panel::LShow() {
  UIPanel::LShow();
  // Refreshed first, so the sign-in week opens beside a centre that already shows its numbers.
  UpdateInfo();
  if (Tarn::PrizeCenterDailyManager* daily = Tarn::PrizeCenterDailyManager::Instance.Get())
    daily->ShowPrizeCenterDailyPanel();
  else
    engine::Log::Warning("PrizeCenter2Panel: the scene has no PrizeCenterDailyManager");
}

void PrizeCenter2Panel::UpdateInfo() {
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  // Without a manager the balance and target of this fallback currency are shown, while icon and
  // name stay as they are.
  const ui::CurrencyName currency = manager ? manager->singlePrizeCurrencyName : ui::CurrencyName::iPhone12;
  if (const PrizeConfig* prize = manager ? manager->SinglePrize() : nullptr) {
    SetSprite(PrizeIconImg(), prize->prizeSprite);
    SetText(PrizeNameText(), prize->DisplayName());
  }
  const float cash = CurrencyManager::GetCash(currency);
  const float target = RdmSdkManager::GetTargetValue(currency);
  // Testing the target first avoids a division by zero. A balance of 2.5 against 10 fills 0.25,
  // and 12 against 10 is cut to 1.
  if (engine::Image* fill = PrizeProgressFillImg())
    fill->fillAmount = target > 0.0f ? std::clamp(cash / target, 0.0f, 1.0f) : 0.0f;
  SetText(PrizeProgressTextText(), TwoDecimals(cash) + "/" + RdmNS::FloatToInvariantString(target));
  engine::Button* redeem = RedeemPrizeBtnBtn.Get();
  if (PrizeCenterManager::IsSinglePrizeRedeemed()) {
    SetText(RedeemPrizeBtnTextText(), TaskText("Prize2.Redeemed"));
    if (redeem) redeem->interactable = false;
    // Returning here keeps the balance test below from turning the button on again once the prize
    // is redeemed.
    return;
  }
  SetText(RedeemPrizeBtnTextText(), TaskText("Prize2.Redeem"));
  // Without a configured item there is no target, and nothing to redeem.
  if (redeem) redeem->interactable = target > 0.0f && target <= cash;
}

void PrizeCenter2Panel::OnLuckyDrawEntryBtnBtnClick() {
  try {
    PrizeCenter2LuckyDrawPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    engine::Log::Warning("PrizeCenter2Panel: the scene has no PrizeCenter2LuckyDrawPanel");
  }
}

void PrizeCenter2Panel::OnAchievementEntryBtnBtnClick() {
  try {
    PrizeCenter2AchievementPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    engine::Log::Warning("PrizeCenter2Panel: the scene has no PrizeCenter2AchievementPanel");
  }
}

void PrizeCenter2Panel::OnRedeemPrizeBtnBtnClick() {
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  const PrizeConfig* prize = manager ? manager->SinglePrize() : nullptr;
  if (prize == nullptr) {
    engine::Log::Error("PrizeCenter2Panel: no prize of the single-prize currency");
    return;
  }
  // Asked again at the tap, as the balance may differ from what the button was last drawn for. The
  // manager is not null here, since the prize was found through it.
  if (!manager->IsRedeemable(*prize)) return;
  engine::Handle<PrizeCenter2Panel> self(this);
  // The outcome is ignored: UpdateInfo reads the state anew, which fits success and failure alike.
  // The handle covers a panel destroyed before the answer.
  PrizeRedeemFlow::Redeem(*prize, [self](bool) {
    if (PrizeCenter2Panel* panel = self.Get()) panel->UpdateInfo();
  });
}

void PrizeCenter2Panel::OnBackBtnBtnClick() {
  Hide();
  try {
    // The centre is already hidden, so a scene without the sign-in panel needs nothing more.
    if (Tarn::PrizeCenterDailyRewardPanel::Panel().isShowIng) Tarn::PrizeCenterDailyRewardPanel::HidePanel();
  } catch (const ui::MissingPanelError&) {
  }
}

}  // namespace reward
