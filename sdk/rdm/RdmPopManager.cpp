/*
 * Turns the parsed configuration into live rule objects and answers whether an event may pay out.
 * The constructors build one manager per currency entry, each with a cash rule and its event
 * gates, so rule texts are parsed once and not per query. A query goes from currency to cash rule,
 * which supplies the amount range, and then to the event's gate. A failed lookup on that path
 * returns a Fail result with its reason.
 */
#include "sdk/rdm/RdmPopManager.h"

#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmNumbers.h"

namespace RdmNS {
namespace {

// Linear search that returns a borrowed pointer; the entry keeps ownership, and an absent name
// gives null.
template <class Entries>
auto* FindEntry(Entries& entries, std::string_view name) {
  for (auto& entry : entries) {
    if (entry.first == name) return entry.second.get();
  }
  // Both returns must deduce the same pointer type, so the null is cast. The decltype operand is
  // not evaluated, which makes front() harmless on an empty list.
  return static_cast<decltype(entries.front().second.get())>(nullptr);
}

}  // namespace

std::unique_ptr<CashRuleManager> ConfigParser::ParseCashRule(const std::string& currency, const CashRule& cashRule,
                                                             const RdmAchievementManager& achievements) {
  if (cashRule.name == "cost_total") return std::make_unique<CostTotalCashRule>(currency, cashRule, achievements);
  if (cashRule.name == "rand_cost_total") {
    return std::make_unique<RandCostTotalCashRule>(currency, cashRule, achievements);
  }
  RdmLogLine("unknown cash rule " + cashRule.name.value_or("null") + " for currency " + currency);
  return nullptr;
}

std::unique_ptr<CoinRule> ConfigParser::ParseCoinRule(const PopRule& popRule) {
  // Every name other than "fixed_coin" selects the random rule, and coinNum is then not read.
  if (popRule.coinRuleName != "fixed_coin") return std::make_unique<RandCoinRule>();
  // Read in the invariant format like every other number of the document: a regional format
  // would read "5.5" as 55 on a comma-decimal device.
  std::optional<float> number = popRule.coinNum ? ParseInvariantFloat(*popRule.coinNum) : std::nullopt;
  if (!number) {
    RdmLogLine("fixed coin number is not a number: " + popRule.coinNum.value_or("null") + " for event " +
               popRule.eventName.value_or("null"));
    return nullptr;
  }
  return std::make_unique<FixedCoinRule>(*number);
}

std::unique_ptr<EventPopManager> ConfigParser::ParsePopRule(const PopRule& popRule) {
  // The kind is settled before the parameter is parsed, so an unknown rule name returns without a
  // misleading message about its parameter.
  enum class Kind { Interval, CoolDown, Rate };
  Kind kind;
  if (popRule.name == "event_with_interval") {
    kind = Kind::Interval;
  } else if (popRule.name == "event_with_cooldown") {
    kind = Kind::CoolDown;
  } else if (popRule.name == "event_with_rate") {
    kind = Kind::Rate;
  } else {
    return nullptr;
  }
  // A missing parameter and a malformed one end the same way: "30" is accepted, "30.5" is not.
  std::optional<int32_t> param = popRule.param ? ParseInvariantInt(*popRule.param) : std::nullopt;
  if (!param) {
    RdmLogLine("pop rule parameter is not an integer: " + popRule.param.value_or("null") + " for event " +
               popRule.eventName.value_or("null"));
    return nullptr;
  }
  std::unique_ptr<CoinRule> coinRule = ParseCoinRule(popRule);
  if (!coinRule) return nullptr;
  switch (kind) {
    case Kind::Interval: return std::make_unique<EventWithInterval>(popRule, std::move(coinRule), *param);
    case Kind::CoolDown: return std::make_unique<EventWithCoolDown>(popRule, std::move(coinRule), *param);
    case Kind::Rate: return std::make_unique<EventWithRate>(popRule, std::move(coinRule), *param);
  }
  return nullptr;
}

CurrencyPopManager::CurrencyPopManager(CurrencyConfig currencyConfig_, const RdmAchievementManager& achievements)
    : currencyConfig(std::move(currencyConfig_)) {
  // Reads the member, since the constructor's parameter has already been moved from.
  cashRuleManager = ConfigParser::ParseCashRule(currencyConfig.currency, currencyConfig.cashRule, achievements);
  for (const PopRule& popRule : currencyConfig.popRules) {
    std::unique_ptr<EventPopManager> manager = ConfigParser::ParsePopRule(popRule);
    // A rule that does not parse is skipped before the replacement step, so it leaves an earlier
    // valid rule for the same event in place.
    if (!manager) continue;
    const std::string eventName = popRule.eventName.value_or(std::string());
    bool replaced = false;
    for (auto& entry : eventPopManagers) {
      if (entry.first == eventName) {
        // The later rule takes over the existing slot, which keeps event names unique; FindEntry
        // returns the first match and would otherwise go on finding the older rule.
        entry.second = std::move(manager);
        replaced = true;
        break;
      }
    }
    if (!replaced) eventPopManagers.emplace_back(eventName, std::move(manager));
  }
}

CanShowResult CurrencyPopManager::CanShow(std::string_view eventName) {
  // A currency whose cash rule is unknown or has no usable step cannot produce an amount range:
  // such a currency refuses every event, before any gate counts the event.
  auto* costTotal = dynamic_cast<BaseCostTotalCashRule*>(cashRuleManager.get());
  // The cast also gives null for a null cash rule, so one test covers an unknown rule name and a
  // rule of another family.
  if (costTotal == nullptr || costTotal->param.empty()) {
    return CanShowResult::Fail("no usable cash rule for this currency " + currencyConfig.currency);
  }
  const ValueLimit limit = cashRuleManager->GetNextValueLimit();
  return EventCanShow(eventName, limit);
}

CanShowResult CurrencyPopManager::EventCanShow(std::string_view eventName, const ValueLimit& valueLimit) {
  EventPopManager* manager = FindEntry(eventPopManagers, eventName);
  if (manager == nullptr) return CanShowResult::Fail("not found this event pop manager");
  return manager->CanShowAndCount(currencyConfig.currency, currencyConfig.isFloat, valueLimit);
}

RdmPopManager::RdmPopManager(const RdmConfig& rdmConfig, const RdmAchievementManager& achievements) {
  for (const auto& [currency, config] : rdmConfig.currencyMap) {
    // The achievements reference is handed down to the cash rules, which is why it has to outlive
    // this object.
    RdmLogLine("add CurrencyPopManager " + currency);
    popManagers.emplace_back(currency, std::make_unique<CurrencyPopManager>(config, achievements));
  }
}

CanShowResult RdmPopManager::CanShow(std::string_view currency, std::string_view eventName) {
  CurrencyPopManager* manager = FindEntry(popManagers, currency);
  if (manager == nullptr) return CanShowResult::Fail("not find this currency " + std::string(currency));
  return manager->CanShow(eventName);
}

}  // namespace RdmNS
