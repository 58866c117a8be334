#include "reward/currency/collect/RewardCollectComponents.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "reward/currency/collect/ChooseFourRewardBtnUI.h"
#include "reward/currency/collect/ChooseFourRewardData.h"
#include "reward/currency/collect/ChooseFourRewardPanel.h"
#include "reward/currency/collect/CoinTween.h"
#include "reward/currency/collect/CollectTweenUI.h"
#include "reward/currency/collect/CurrencyRisingTween.h"
#include "reward/currency/collect/FlyRewardManager.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/currency/collect/RdmCurrencyCollectTweenPanel.h"
#include "reward/currency/collect/RdmFlyPanel.h"
#include "reward/currency/collect/RdmSolutionDemoManager.h"
#include "reward/currency/collect/ShowHidenRewards.h"
#include "reward/currency/collect/ShowInterPanel.h"

namespace reward {

void RegisterRewardCollectComponents() {
  if (engine::TypeRegistry::Instance().Find(typeid(RdmCollectRewardPanel))) return;
  engine::RegisterRecord<ChooseFourRewardData>("ChooseFourRewardData");
  engine::RegisterType<CollectTweenUI>("CollectTweenUI");
  engine::RegisterType<CoinTween>("CoinTween");
  engine::RegisterType<CurrencyRisingTween>("CurrencyRisingTween");
  engine::RegisterType<RdmCurrencyCollectTweenPanel>("RdmCurrencyCollectTweenPanel");
  engine::RegisterType<RdmCollectRewardPanel>("RdmCollectRewardPanel");
  engine::RegisterType<ShowInterPanel>("ShowInterPanel");
  engine::RegisterType<FlyRewardManager>("FlyRewardManager");
  engine::RegisterType<RdmFlyPanel>("RdmFlyPanel");
  engine::RegisterType<ChooseFourRewardBtnUI>("ChooseFourRewardBtnUI");
  engine::RegisterType<ChooseFourRewardPanel>("ChooseFourRewardPanel");
  engine::RegisterType<ShowHidenRewards>("ShowHidenRewards");
  engine::RegisterType<RdmSolutionDemoManager>("RdmSolutionDemoManager");
}

}  // namespace reward
