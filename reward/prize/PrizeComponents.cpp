/*
 * Registers the prize types and plugs them into the reward entry panel through its hooks. The
 * entry gets the mode, the opening of the matching centre and the badge from functions set here,
 * so it needs no knowledge of the prize panels. The mode and badge functions look
 * PrizeCenterManager up on each call, which lets the hooks be set before any manager exists and
 * follow a later change of it.
 */
#include "reward/prize/PrizeComponents.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/prize/CollectPrizePanel.h"
#include "reward/prize/GiftDetailConditionUI.h"
#include "reward/prize/GiftDetailPanel.h"
#include "reward/prize/LuckyDrawItemUI.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeCenterPanel.h"
#include "reward/prize/PrizeConfig.h"
#include "reward/prize/PrizeLuckyDrawPanel.h"
#include "reward/prize/PrizeProgressUI.h"
#include "reward/prize/PrizePuzzlePopUI.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/RewardRedeemComponents.h"

namespace reward {

namespace {

// P needs a static ShowPanel(). Only a missing panel is caught and logged under the name `what`;
// other exceptions pass through to the caller.
template <class P>
void ShowCentre(const char* what) {
  try {
    P::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    engine::Log::Warning(std::string("Prize entry: the scene has no ") + what);
  }
}

void ShowPrizeCentre(int mode) {
  switch (mode) {
    case 1:
      ShowCentre<PrizeCenterPanel>("PrizeCenterPanel");
      break;
    case 2:
      // The opener is an empty std::function until one is set, and calling it empty would throw,
      // so it is tested first.
      if (const auto& open = PrizeCenterManager::SingleCentreOpener())
        open();
      else
        engine::Log::Warning("Prize entry: prize mode 2 (the single-prize centre) is not in this build");
      break;
    case 3:
      ShowCentre<GiftDetailPanel>("GiftDetailPanel");
      break;
    // Mode 0 stands for no manager, and the manager's Awake has already logged other values
    // outside 1 to 3, so nothing is logged here.
    default:
      break;
  }
}

// A badge while a prize of the centre can be redeemed.
bool PrizeBadge() {
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  if (manager == nullptr) return false;
  // In modes 2 and 3 only the single prize counts. Going through the whole list would light the
  // badge for a prize of another currency that those modes don't offer.
  if (manager->prizeMode != 1) {
    const PrizeConfig* single = manager->SinglePrize();
    // No record of the single currency gives null, which means no badge.
    return single && manager->IsRedeemable(*single);
  }
  for (const PrizeConfig& prize : manager->prizeConfigs)
    if (manager->IsRedeemable(prize)) return true;
  return false;
}

}  // namespace

// PrizeConfig goes through a RecordBuilder and not a TypeBuilder, as it is held by value in the
// manager's list and is not a component of its own.
void PrizeConfig::Register(engine::RecordBuilder<PrizeConfig>& r) {
  r.Field("itemId", &PrizeConfig::itemId)
      .Field("prizeName", &PrizeConfig::prizeName)
      .Field("nameKey", &PrizeConfig::nameKey)
      .Field("currencyName", &PrizeConfig::currencyName)
      .Field("eventName", &PrizeConfig::eventName)
      .Field("prizeSprite", &PrizeConfig::prizeSprite)
      .Field("puzzleSprite", &PrizeConfig::puzzleSprite);
}

void RegisterPrizeComponents() {
  RegisterRewardCurrencyComponents();
  RegisterRewardRedeemComponents();
  // Taken by reference, so the assignments below change the entry panel's own hooks; a copy would
  // be lost at the end of this function.
  RdmEntryCenterPanel::Hooks& entry = RdmEntryCenterPanel::GetHooks();
  // Without a prize centre in the scene the mode reads 0 and the entry opens nothing.
  entry.prizeMode = [] {
    PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
    return manager ? manager->prizeMode : 0;
  };
  entry.showPrizeCentre = &ShowPrizeCentre;
  entry.prizeBadge = &PrizeBadge;
  engine::RegisterRecord<PrizeConfig>("PrizeConfig");
  engine::RegisterType<PrizeCenterManager>("PrizeCenterManager");
  engine::RegisterType<CollectPrizePanel>("CollectPrizePanel");
  engine::RegisterType<PrizeProgressUI>("PrizeProgressUI");
  engine::RegisterType<PrizePuzzlePopUI>("PrizePuzzlePopUI");
  engine::RegisterType<PrizeCenterPanel>("PrizeCenterPanel");
  engine::RegisterType<LuckyDrawItemUI>("LuckyDrawItemUI");
  engine::RegisterType<PrizeLuckyDrawPanel>("PrizeLuckyDrawPanel");
  engine::RegisterType<GiftDetailConditionUI>("GiftDetailConditionUI");
  engine::RegisterType<GiftDetailPanel>("GiftDetailPanel");
}

}  // namespace reward
