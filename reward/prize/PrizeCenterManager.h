#pragma once
// The prize centre's data: the prizes in display order, the prize mode (which panel the reward
// entry centre opens) and the currency of the single prize of modes 2 and 3; a random pick of
// distinct prizes and the redeemed state as the mode keeps it.
//
//   const PrizeConfig* prize = PrizeCenterManager::Instance->SinglePrize();
//   if (PrizeCenterManager::Instance->IsRedeemable(*prize)) ...
//
// Mode 1 keeps one redeemed flag per currency (PrizeConfig), modes 2 and 3 one flag for the
// single prize ("SinglePrizeRedeemStatePrefKey"). Flags only go from 0 to 1. Redeeming never
// changes a balance. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "reward/prize/PrizeConfig.h"
#include "reward/prize/PrizeOrderClient.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizeCenterManager : public engine::Component {
 public:
  static constexpr const char* SinglePrizeRedeemStatePrefKey = "SinglePrizeRedeemStatePrefKey";
  static engine::Handle<PrizeCenterManager> Instance;

  // Scene data.
  int prizeMode = 1;  // 1 multi-prize centre, 2 single-prize centre, 3 gift detail
  ui::CurrencyName singlePrizeCurrencyName = ui::CurrencyName::iPhone12;
  std::vector<PrizeConfig> prizeConfigs;

  // `count` distinct prizes in pick order, each pick uniform over those left (engine::Random).
  // A count above the number of prizes gives them all; below 1, none.
  std::vector<PrizeConfig> GetRandomPrizeConfig(int count) const;

  // The first prize of singlePrizeCurrencyName; null when no record has that currency.
  const PrizeConfig* SinglePrize() const;

  static bool IsSinglePrizeRedeemed();
  static void SetSinglePrizeRedeemed();

  // Redeemed as the mode keeps it: the currency's flag in mode 1, the single flag otherwise.
  bool IsRedeemed(const PrizeConfig& prize) const;
  // The balance has reached a configured target and the prize is not redeemed yet. Without a
  // configured item there is no target, and nothing is redeemable. In mode 3 (the gift detail)
  // the balance plays no part: every condition of the currency's first item must be achieved.
  bool IsRedeemable(const PrizeConfig& prize) const;
  // Marks the prize redeemed as the mode keeps it and makes it durable; the balance stays.
  void SetToRedeemed(const PrizeConfig& prize) const;

  // The redemption: sends the prize's order (the prize's id, name, currency and balance with
  // `address`'s six texts) to the redeem service; once the service answers with its order id,
  // marks the prize redeemed as the mode keeps it and passes the id. Otherwise `done` gets no id
  // and the reason, and the prize stays redeemable so the player can try again. A prize that
  // is not redeemable sends nothing. `done` runs once, on the main thread.
  using RedeemDone = std::function<void(const std::optional<std::string>& orderId, const std::string& error)>;
  void RedeemWithOrder(const PrizeConfig& prize, const PrizeOrder& address, RedeemDone done) const;

  // Opens the single-prize centre of mode 2; set by the folder that has it (unset: mode 2 is
  // not in this build and the prize entry logs so).
  static std::function<void()>& SingleCentreOpener();

  static void Register(engine::TypeBuilder<PrizeCenterManager>& t);
  std::string TypeName() const override { return "PrizeCenterManager"; }
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace reward
