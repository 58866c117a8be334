#pragma once
// The scene records that attach a group of sub-tasks to each redeemable item of a currency,
// the conditions a card must meet before it can be redeemed, and its redeemed flag.
//
//   const RdmRedeemCardConfig* card = RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(PayPal, 0);
//   if (card && card->IsComplete()) ...

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "reward/tasks/RdmTask.h"
#include "reward/tasks/RdmTaskConfig.h"
#include "sdk/rdm/RdmConfig.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;
}  // namespace engine

namespace reward {

struct RdmRedeemCardConfig {
  static constexpr const char* RedeemStatusPrevStr = "RedeemStatus";

  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  int itemIndex = 0;
  RdmTaskGroupConfig taskGroupConfig;

  // The card's item in the SDK's list, or null.
  const RdmNS::RdmItem* Item() const;
  // A fresh Cash task: target = the item's value truncated, current = the true balance
  // truncated, or the target once the card is redeemed.
  RdmTask DefaultTask() const;
  bool IsCashComplete() const;
  // The true balance reaches the item's whole value (not only its whole part): what the
  // redeem service requires before it accepts a request. A redeemed card counts as funded.
  bool IsFunded() const;
  // The cash condition, the funding above and every sub-task of the group met.
  bool IsComplete() const;
  bool IsRedeemed() const;
  void SetToRedeemed() const;
  // "RedeemStatus" + currency + index, e.g. "RedeemStatusPayPal0".
  std::string RedeemedKey() const;

  static void Register(engine::RecordBuilder<RdmRedeemCardConfig>& r);
};

class RdmRedeemCardConfigManager : public engine::Component {
 public:
  static engine::Handle<RdmRedeemCardConfigManager> Instance;

  std::vector<RdmRedeemCardConfig> rdmRedeemCardConfigs;

  // Null when the currency or the index has no record (or no manager exists).
  static const RdmRedeemCardConfig* GetRdmRedeemCardConfig(ui::CurrencyName currency, int index);
  // Copies the SDK's item conditions of the currency into the targets of the cards' sub-tasks.
  void UpdateTaskTarget(ui::CurrencyName currency);

  static void Register(engine::TypeBuilder<RdmRedeemCardConfigManager>& t);
  std::string TypeName() const override { return "RdmRedeemCardConfigManager"; }
  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<ui::CurrencyName, std::map<int, size_t>> _rdmRedeemCardConfigDict;
};

// The task type an item condition names: "active_day" ActiveDay, "cp_level" PassLevel,
// "show_ad_number" WatchVideo, anything else ActiveDay.
RdmTaskType TaskTypeOfCondition(const std::string& conditionName);

}  // namespace reward
