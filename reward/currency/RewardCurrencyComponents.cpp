/*
 * Makes the reward types known to the engine's type registry by name. A single call registers the
 * panel components first, then the enumerations, the currency record and the component types, two
 * of which belong to other folders.
 */
#include "reward/currency/RewardCurrencyComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "platform/notifications/AndroidNotificationSender.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmCurrencyBalanceUpdater.h"
#include "reward/currency/RdmWalletLabel.h"
#include "reward/currency/RdmEventName.h"
#include "reward/currency/RdmSdkManager.h"
#include "sdk/rdm/RdmSdk.h"
#include "ui/PanelComponents.h"

namespace reward {
void CurrencyConfig::Register(engine::RecordBuilder<CurrencyConfig>& r) {
  r.Field("currencyName", &CurrencyConfig::currencyName)
      .Field("collectSprite", &CurrencyConfig::collectSprite)
      .Field("redeemTaskType", &CurrencyConfig::redeemTaskType);
}

void RegisterRewardCurrencyComponents() {
  ui::RegisterPanelComponents();
  engine::RegisterEnum<RedeemTaskType>("RedeemTaskType",
                                       {{"Task", RedeemTaskType::Task}, {"CountDownTask", RedeemTaskType::CountDownTask}});
  engine::EnumInfo events;
  events.name = "RdmEventName";
  // Casts each index from 0 to kRdmEventNameCount - 1, so the enumerators must run from zero
  // without gaps; one placed beyond the count would get no name here.
  for (int i = 0; i < kRdmEventNameCount; ++i)
    events.values.emplace_back(std::string(RdmEventNameText(static_cast<RdmEventName>(i))), i);
  engine::TypeRegistry::Instance().AddEnum(typeid(RdmEventName), std::move(events));
  engine::RegisterRecord<CurrencyConfig>("CurrencyConfig");
  engine::RegisterType<CurrencyManager>("CurrencyManager");
  engine::RegisterType<CurrencyCollectManager>("CurrencyCollectManager");
  engine::RegisterType<RdmCurrencyBalanceUpdater>("RdmCurrencyBalanceUpdater");
  engine::RegisterType<RdmWalletLabel>("RdmWalletLabel");
  // Registered under the string its TypeName() returns, which differs from the class name; keep
  // the two strings equal when changing either.
  engine::RegisterType<RdmSdkManager>("RewardRdmSdkManager");
  engine::RegisterType<RdmNS::RdmSdk>("RdmSdk");
  engine::RegisterType<platform::NotificationSender>("NotificationSender");
}

}  // namespace reward
