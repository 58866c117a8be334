#pragma once
// Registers the scene types of this folder: CurrencyManager (with the CurrencyConfig record and
// RedeemTaskType), CurrencyCollectManager, RdmCurrencyBalanceUpdater, the reward bridge
// ("RewardRdmSdkManager") and the enumerations RdmEventName and CurrencyName. Also registers
// platform::NotificationSender. Idempotent; after RegisterSceneComponents().

namespace reward {

void RegisterRewardCurrencyComponents();

}  // namespace reward
