/*
 * Builds redeem orders, turns them into JSON and back, and works out their deadline and video
 * target. The deadline is kept only as text: the constructor formats it and TargetTime parses it
 * again on each call. The target is not part of the JSON; TargetCount looks it up in the card's
 * item each time, so an open order follows the configuration of the moment. FromJson refuses an
 * entry as a whole instead of repairing single fields.
 */
#include "reward/tasks/RedeemActiveTask.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "reward/currency/RdmSdkManager.h"
#include "reward/tasks/TaskDateTime.h"

namespace reward {

RedeemActiveTask::RedeemActiveTask(ui::CurrencyName currency, int index, const platform::LocalDateTime& now)
    : currencyName(currency),
      cardIndex(index),
      targetTimeStr(FormatTaskDateTime(now.AddDays(kDeliveryDays))) {}

std::optional<platform::LocalDateTime> RedeemActiveTask::TargetTime() const {
  return ParseTaskDateTime(targetTimeStr);
}

int RedeemActiveTask::TargetCount() const {
  if (const RdmNS::RdmItem* item = RdmSdkManager::GetTargetRdmItem(currencyName, cardIndex))
    for (const RdmNS::RdmItemCondition& condition : item->conditions)
      if (condition.name && *condition.name == ShowAdConditionName) return condition.value;
  return kDefaultTargetCount;
}

nlohmann::json RedeemActiveTask::ToJson() const {
  return {{"currencyName", static_cast<int>(currencyName)},
          {"cardIndex", cardIndex},
          {"targetTimeStr", targetTimeStr},
          {"currentCount", currentCount}};
}

std::optional<RedeemActiveTask> RedeemActiveTask::FromJson(const nlohmann::json& j, std::string& error) {
  // Reads through long long so that a number too large for int fails the range test instead of
  // being cut down by the cast. A value written as 3.0 is refused too, because JSON parsing makes
  // it a float.
  auto intIn = [&j](const char* key, long long min, long long max) -> std::optional<int> {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < min || v > max) return std::nullopt;
    return static_cast<int>(v);
  };
  if (!j.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  constexpr int kMax = std::numeric_limits<int>::max();
  // A currency numbered above 2 needs this limit raised, or its stored orders no longer load.
  auto currency = intIn("currencyName", 0, 2);
  auto index = intIn("cardIndex", 0, kMax);
  auto count = intIn("currentCount", 0, kMax);
  auto time = j.find("targetTimeStr");
  if (!currency || !index || !count || time == j.end() || !time->is_string()) {
    error = "an order has a missing, mistyped or out-of-range field";
    return std::nullopt;
  }
  RedeemActiveTask order;
  order.currencyName = static_cast<ui::CurrencyName>(*currency);
  order.cardIndex = *index;
  order.currentCount = *count;
  order.targetTimeStr = time->get<std::string>();
  // Parsing is the check here, so TargetTime has a value for every order that FromJson returns.
  if (!order.TargetTime()) {
    error = "an order's deadline \"" + order.targetTimeStr + "\" is not a date and time";
    return std::nullopt;
  }
  return order;
}

}  // namespace reward
