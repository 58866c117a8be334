#include "reward/prize/PrizeComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/redeem/RewardRedeemComponents.h"
#include "reward/prize/CollectPrizePanel.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeConfig.h"

namespace reward {

void PrizeConfig::Register(engine::RecordBuilder<PrizeConfig>& r) {
  r.Field("itemId", &PrizeConfig::itemId)
      .Field("prizeName", &PrizeConfig::prizeName)
      .Field("currencyName", &PrizeConfig::currencyName)
      .Field("eventName", &PrizeConfig::eventName)
      .Field("prizeSprite", &PrizeConfig::prizeSprite)
      .Field("puzzleSprite", &PrizeConfig::puzzleSprite);
}

void RegisterPrizeComponents() {
  RegisterRewardCurrencyComponents();
  RegisterRewardRedeemComponents();
  engine::RegisterRecord<PrizeConfig>("PrizeConfig");
  engine::RegisterType<PrizeCenterManager>("PrizeCenterManager");
  engine::RegisterType<CollectPrizePanel>("CollectPrizePanel");
}

}  // namespace reward
