#pragma once
// The remote reward configuration: the model of the document that the redeem service answers to
// "/mulitConfigV2", and its all-or-nothing parser. The parser is shared with the redeem service's
// tools, so this header and its sources depend on nothing but the engine log and the JSON reader.
//
// Every value is created by the parser and never changed afterwards; the SDK keeps a parsed
// configuration behind a shared pointer to const for the rest of the run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RdmNS {

class RdmAchievementManager;

// A text of the document that may also be JSON null (kept apart from the empty text).
using NullableText = std::optional<std::string>;

enum class PickCondition : int32_t { ad = 0, direct = 1, doubleRule = 2, nopop = 3 };

std::string_view PickConditionName(PickCondition condition);

struct RdmItemCondition {
  NullableText name;  // "active_day", "cp_level" or "show_ad_number"; others read as 0
  int32_t value = 0;  // threshold the counter must reach
  std::string textId;
  NullableText op;  // kept as delivered; the checks always test "reached"

  // The counter named by `name` in the given counters, or in the running SDK's counters (0 when
  // the SDK does not exist).
  int GetNowValue() const;
  int GetNowValue(const RdmAchievementManager& achievements) const;
  bool IsReach() const;
  bool IsReach(const RdmAchievementManager& achievements) const;
};

struct RdmItem {
  std::string currency;
  NullableText name;
  float value = 0.0f;
  std::vector<RdmItemCondition> conditions;

  // Enough cash of the currency and every condition reached.
  bool CanBuy() const;
  bool CanBuy(const RdmAchievementManager& achievements) const;
};

struct PopRule {
  NullableText name;  // "event_with_rate", "event_with_interval", "event_with_cooldown"
  PickCondition pickCondition = PickCondition::ad;
  NullableText param;
  NullableText eventName;
  NullableText coinRuleName;  // "rand_coin" or "fixed_coin"
  NullableText coinNum;
};

struct CashRule {
  NullableText name;  // "cost_total" or "rand_cost_total"
  std::vector<NullableText> rules;  // "minAmount,randMin,randMax" per step, unchecked here
};

struct CurrencyConfig {
  std::string currency;
  bool isFloat = false;
  std::vector<RdmItem> items;
  std::vector<PopRule> popRules;
  CashRule cashRule;
};

class RdmConfig {
 public:
  bool isSuccess = false;
  // Keyed by currency name, in the order the names were first inserted.
  std::vector<std::pair<std::string, CurrencyConfig>> currencyMap;

  // Parses a whole document; null on any failure (logged with the path inside the document and
  // what was expected there). `error`, when given, receives that description.
  static std::shared_ptr<RdmConfig> Parse(std::string_view text, std::string* error = nullptr);

  std::vector<std::string> GetAllCurrency() const;
  // The stored list itself (valid while this configuration lives), or null for an unknown currency.
  const std::vector<RdmItem>* GetAllItems(std::string_view currency) const;
  const CurrencyConfig* FindCurrency(std::string_view currency) const;

  // Compact JSON-like text of the whole model, for the debug log.
  std::string ToString() const;
};

// Exact, case-sensitive: "ad", "direct", "double", "nopop"; anything else is `ad`.
PickCondition ParsePickCondition(std::string_view text);

}  // namespace RdmNS
