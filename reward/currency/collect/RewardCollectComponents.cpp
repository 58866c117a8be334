/*
 * Connects the collect features to the rest of the program: it hands the SDK manager a function
 * that finds the collect panel for a currency, then registers the component types, a record type
 * and the event enum. The hook is set on every call, while registration is skipped once the
 * collect panel's type is known.
 */
#include "reward/currency/collect/RewardCollectComponents.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "reward/currency/RdmEventName.h"
#include "reward/currency/RdmSdkManager.h"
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
#include "ui/RdmReusePanelManager.h"

namespace reward {

namespace {

// Slot records name their event; the bridge may have registered the names already.
void RegisterEventNames() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  // An enum that is already registered is left as it is, so a second registration cannot clash
  // with the first.
  if (registry.FindEnum(typeid(RdmEventName))) return;
  engine::EnumInfo info;
  info.name = "RdmEventName";
  // Casting the loop counter relies on the event values running from 0 to kRdmEventNameCount - 1
  // without gaps. A new event needs the count raised too, or its name stays unknown to the
  // registry.
  for (int i = 0; i < kRdmEventNameCount; ++i)
    info.values.emplace_back(std::string(RdmEventNameText(static_cast<RdmEventName>(i))), i);
  registry.AddEnum(typeid(RdmEventName), std::move(info));
}

ui::UIPanel* CollectPanelOf(ui::CurrencyName currency) {
  try {
    // Turns the exception for a missing panel into a null pointer, so whoever calls the hook must
    // check the result.
    return &ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(currency);
  } catch (const ui::MissingPanelError&) {
    return nullptr;  // logged by the manager
  }
}

}  // namespace

void RegisterRewardCollectComponents() {
  // Stands before the early return, so a repeated call still puts the hook back in place.
  RdmSdkManager::GetHooks().collectPanelProvider = &CollectPanelOf;
  // This one type stands for the whole list below. Registering it on its own elsewhere would make
  // this function skip all the others.
  if (engine::TypeRegistry::Instance().Find(typeid(RdmCollectRewardPanel))) return;
  RegisterEventNames();
  engine::RegisterRecord<ChooseFourRewardData>("ChooseFourRewardData");
  // The strings are the type names used for lookup and match each class's TypeName() where that is
  // shown; keep the two in step.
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
