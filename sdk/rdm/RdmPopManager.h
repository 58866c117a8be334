#pragma once
// The reward decision: per currency, the cash rule picks the amount range from the collected
// total, and the event's pop-up gate and coin rule decide whether and how much. Built once when
// the reward mode opens; lives as long as the SDK object, whose counters it reads.

#include "sdk/rdm/CashRuleManager.h"
#include "sdk/rdm/EventPopManager.h"
#include "sdk/rdm/RdmConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RdmNS {

class RdmAchievementManager;

class ConfigParser {
 public:
  // Null for an unknown rule name.
  static std::unique_ptr<CashRuleManager> ParseCashRule(const std::string& currency, const CashRule& cashRule,
                                                        const RdmAchievementManager& achievements);
  // Null for an unknown rule name, a parameter that is not an integer, or a fixed coin whose
  // number is not a number (each logged).
  static std::unique_ptr<EventPopManager> ParsePopRule(const PopRule& popRule);
  static std::unique_ptr<CoinRule> ParseCoinRule(const PopRule& popRule);
};

class CurrencyPopManager {
 public:
  CurrencyPopManager(CurrencyConfig currencyConfig_, const RdmAchievementManager& achievements);

  CanShowResult CanShow(std::string_view eventName);
  CanShowResult EventCanShow(std::string_view eventName, const ValueLimit& valueLimit);

  CurrencyConfig currencyConfig;
  // Event name -> gate; a later rule for the same event replaced the earlier one.
  std::vector<std::pair<std::string, std::unique_ptr<EventPopManager>>> eventPopManagers;
  std::unique_ptr<CashRuleManager> cashRuleManager;  // null when the rule name is unknown
};

class RdmPopManager {
 public:
  // `achievements` must outlive this manager.
  RdmPopManager(const RdmConfig& rdmConfig, const RdmAchievementManager& achievements);

  CanShowResult CanShow(std::string_view currency, std::string_view eventName);

  std::vector<std::pair<std::string, std::unique_ptr<CurrencyPopManager>>> popManagers;
};

}  // namespace RdmNS
