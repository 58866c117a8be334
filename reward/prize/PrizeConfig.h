#pragma once
// A prize of the prize centre, as scene data: the currency whose true balance counts towards
// it, the reward event that pays its pieces, its name and its two pictures. The target is the
// value of the first item the remote configuration lists for the currency.
//
// The redeemed flag of the multi-prize centre belongs to the currency, not to the prize:
// prizes that share a currency share it ("IsPrizeRedeemed" + the currency's name).

#include <string>

#include "reward/currency/RdmEventName.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class RecordBuilder;
}

namespace reward {

struct PrizeConfig {
  static constexpr const char* PrizeRedeemPrefKey = "IsPrizeRedeemed";

  int itemId = 0;
  std::string prizeName;  // the prize's name as the order names it
  std::string nameKey;    // UI text key of the name the player reads; empty: prizeName
  ui::CurrencyName currencyName = ui::CurrencyName::iPhone12;
  RdmEventName eventName = RdmEventName::iP1;
  std::string prizeSprite;   // sprite path of the prize picture
  std::string puzzleSprite;  // sprite path of its puzzle piece

  // The name shown to the player: the UI text of nameKey in the current language, or prizeName.
  std::string DisplayName() const;

  // The true balance of the currency.
  float CurrentValue() const;
  // The value of the currency's first configured item; 0 while the configuration lists none.
  float TargetValue() const;
  // CurrentValue / TargetValue, held to [0, 1]; 0 without a target.
  float Progress() const;
  // "{current}/{target}".
  std::string ProgressText() const;
  // A balance or target as the progress texts write it: whole numbers plain, others with two
  // decimals.
  static std::string ValueText(float value);

  std::string RedeemPrefKey() const;
  bool IsRedeemed() const;
  // Stores 1 under the currency's key and makes it durable.
  void SetToRedeemed() const;

  static void Register(engine::RecordBuilder<PrizeConfig>& r);
};

}  // namespace reward
