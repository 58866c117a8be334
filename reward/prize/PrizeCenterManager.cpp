/*
 * Holds the scene's prizes and decides which of them can be redeemed, with prizeMode choosing the
 * rule and the flag that counts. Other code reaches it through Instance, which is set in Awake and
 * emptied in OnDestroy. A redemption goes from the IsRedeemable check to the order client, and the
 * flag is written only in the success callback, so a failed order leaves the prize as it was.
 */
#include "reward/prize/PrizeCenterManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/prize/GiftDetailConditionUI.h"

namespace reward {

engine::Handle<PrizeCenterManager> PrizeCenterManager::Instance;

std::function<void()>& PrizeCenterManager::SingleCentreOpener() {
  static std::function<void()> opener;
  return opener;
}

void PrizeCenterManager::Register(engine::TypeBuilder<PrizeCenterManager>& t) {
  t.Field("prizeMode", &PrizeCenterManager::prizeMode)
      .Field("singlePrizeCurrencyName", &PrizeCenterManager::singlePrizeCurrencyName)
      .Field("prizeConfigs", &PrizeCenterManager::prizeConfigs);
}

void PrizeCenterManager::Awake() {
  Instance = this;
  // Both checks only log; the component stays in use with the values it has, so callers must still
  // handle an unknown mode and a null SinglePrize().
  if (prizeMode < 1 || prizeMode > 3) {
    engine::Log::Error(Name() + ": PrizeCenterManager.prizeMode " + std::to_string(prizeMode) +
                       ": expected 1, 2 or 3 (the prize entry opens nothing)");
  }
  if (prizeMode != 1 && SinglePrize() == nullptr) {
    engine::Log::Error(Name() + ": PrizeCenterManager: no prize record of the single-prize currency " +
                       std::string(ui::CurrencyNameText(singlePrizeCurrencyName)));
  }
}

void PrizeCenterManager::OnDestroy() {
  // Another manager may have taken Instance over in its own Awake, and the older one must not
  // clear it when it goes.
  if (Instance.Get() == this) Instance = nullptr;
}

std::vector<PrizeConfig> PrizeCenterManager::GetRandomPrizeConfig(int count) const {
  // Picks are taken out of a copy, so the display order in prizeConfigs is untouched and no record
  // is picked twice. With 3 prizes and a count of 5 the loop ends after three picks, when the copy
  // is empty.
  std::vector<PrizeConfig> left = prizeConfigs;
  std::vector<PrizeConfig> picked;
  while (count-- > 0 && !left.empty()) {
    const int index = engine::Random::Range(0, static_cast<int>(left.size()));
    picked.push_back(std::move(left[static_cast<size_t>(index)]));
    left.erase(left.begin() + index);
  }
  return picked;
}

const PrizeConfig* PrizeCenterManager::SinglePrize() const {
  for (const PrizeConfig& prize : prizeConfigs) {
    if (prize.currencyName == singlePrizeCurrencyName) return &prize;
  }
  return nullptr;
}

bool PrizeCenterManager::IsSinglePrizeRedeemed() {
  return engine::Prefs::Shared().GetInt(SinglePrizeRedeemStatePrefKey, 0) == 1;
}

void PrizeCenterManager::SetSinglePrizeRedeemed() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(SinglePrizeRedeemStatePrefKey, 1);
  prefs.Save();
}

bool PrizeCenterManager::IsRedeemed(const PrizeConfig& prize) const {
  return prizeMode == 1 ? prize.IsRedeemed() : IsSinglePrizeRedeemed();
}

bool PrizeCenterManager::IsRedeemable(const PrizeConfig& prize) const {
  // The gift detail redeems on its item's conditions; the balance plays no part there.
  if (prizeMode == 3) return GiftDetailConditionUI::AllAchieved(prize.currencyName) && !IsRedeemed(prize);
  const float target = prize.TargetValue();
  // A target of 0 would be met by an empty balance, so it has to be ruled out apart from the
  // comparison.
  return target > 0.0f && prize.CurrentValue() >= target && !IsRedeemed(prize);
}

void PrizeCenterManager::SetToRedeemed(const PrizeConfig& prize) const {
  if (prizeMode == 1) {
    prize.SetToRedeemed();
  } else {
    SetSinglePrizeRedeemed();
  }
}

void PrizeCenterManager::RedeemWithOrder(const PrizeConfig& prize, const PrizeOrder& address,
                                         RedeemDone done) const {
  if (!IsRedeemable(prize)) {
    // A refusal calls `done` before this function returns, so the caller must have its own state
    // ready by then.
    if (done) done(std::nullopt, "prize " + std::to_string(prize.itemId) + " is not redeemable");
    return;
  }
  // Starts from the caller's texts and then overwrites the four prize fields, so whatever
  // `address` held in them is not sent.
  PrizeOrder order = address;
  const PrizeOrder fromPrize = PrizeOrder::For(prize);
  order.prizeId = fromPrize.prizeId;
  order.prizeName = fromPrize.prizeName;
  order.currency = fromPrize.currency;
  order.balance = fromPrize.balance;
  // The answer may come after this manager is gone: the flag lives in the preference store.
  const int mode = prizeMode;
  // `prize` is a reference, perhaps into prizeConfigs, and may be dead when the answer comes; the
  // callbacks therefore hold copies and no `this`.
  PrizeConfig kept = prize;
  PrizeOrderClient::Send(
      order,
      [mode, kept, done](const std::string& orderId) {
        if (mode == 1) {
          kept.SetToRedeemed();
        } else {
          SetSinglePrizeRedeemed();
        }
        if (done) done(orderId, "");
      },
      [done](int64_t, const std::string& message) {
        if (done) done(std::nullopt, message);
      });
}

}  // namespace reward
