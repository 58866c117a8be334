/*
 * Shows a prize with its puzzle piece and pays pieces for a watched video. The click fixes the
 * prize and the decision before the video starts; the payout then opens the collect panel, raises
 * the true balance and brings the displayed one level with it. The payout works on captured copies
 * and does not touch this object, so it needs no handle to the pop-up.
 */
#include "reward/prize/PrizePuzzlePopUI.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prize/CollectPrizePanel.h"
#include "reward/prize/PrizeCenterPanel.h"
#include "reward/redeem/PanelWidgets.h"

namespace reward {

void PrizePuzzlePopUI::Register(engine::TypeBuilder<PrizePuzzlePopUI>& t) {
  t.Field("prizeIcon", &PrizePuzzlePopUI::prizeIcon)
      .Field("puzzleIcon", &PrizePuzzlePopUI::puzzleIcon)
      .Field("claimBtn", &PrizePuzzlePopUI::claimBtn);
  t.Method("OnClaimBtnClick", &PrizePuzzlePopUI::OnClaimBtnClick);
}

void PrizePuzzlePopUI::Awake() {
  OnClick(claimBtn.Get(), this, &PrizePuzzlePopUI::OnClaimBtnClick);
}

void PrizePuzzlePopUI::UpdateInfo(const PrizeConfig& config) {
  _prizeConfig = config;
  SetSprite(prizeIcon.Get(), config.prizeSprite);
  SetSprite(puzzleIcon.Get(), config.puzzleSprite);
}

void PrizePuzzlePopUI::OnClaimBtnClick() {
  if (!_prizeConfig) return;
  const PrizeConfig prize = *_prizeConfig;
  // Decided before the video, so a refusal costs the player no video and the amount shown is the
  // amount paid.
  const RdmNS::CanShowResult decision = RdmSdkManager::GetCanShowResult(prize.currencyName, prize.eventName);
  if (!decision.canShow) {
    engine::Log::Info("PrizePuzzlePopUI: no pieces of prize " + std::to_string(prize.itemId) + ": " +
                      decision.reason);
    return;
  }
  // The ad service may report one video more than once: the pieces are paid for the first.
  auto paid = std::make_shared<bool>(false);
  RdmSdkManager::TryToShowRewardVideo(prize.eventName, [prize, decision, paid] {
    if (*paid) return;
    *paid = true;
    try {
      CollectPrizePanel::ShowPanel({prize, decision}).OnPanelHide([](const std::any&) {
        try {
          // Redraws the rows once the collect panel closes. Without a centre panel there are no
          // rows to redraw, so that error is dropped.
          PrizeCenterPanel::Panel().UpdateInfo();
        } catch (const ui::MissingPanelError&) {
        }
      });
    } catch (const ui::MissingPanelError&) {
      engine::Log::Error("PrizePuzzlePopUI: the scene has no CollectPrizePanel");
    }
    CurrencyManager::AddTrueCurrency(decision);
    // Has to follow AddTrueCurrency; before it, the display would be set to the old balance.
    CurrencyManager::SyncTheDisplayCurrencyToTrue(prize.currencyName);
  });
}

}  // namespace reward
