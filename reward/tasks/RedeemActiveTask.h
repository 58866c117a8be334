#pragma once
// An open delivery order of a redeem card: the card's value has been debited and the order
// completes once enough rewarded videos were counted before its deadline. Stored in the task
// manager's order list ("ActiveOrderTaskListJsonKeyPref").

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/notifications/LocalDateTime.h"
#include "ui/CurrencyName.h"

namespace reward {

struct RedeemActiveTask {
  // The item condition whose value is the number of videos an order needs.
  static constexpr const char* ShowAdConditionName = "show_ad_number";
  static constexpr int kDefaultTargetCount = 200;
  static constexpr int kDeliveryDays = 3;

  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  int cardIndex = 0;
  std::string targetTimeStr;  // the deadline, local time, FormatTaskDateTime
  int currentCount = 0;

  RedeemActiveTask() = default;
  // Deadline `now` + three days, count 0.
  RedeemActiveTask(ui::CurrencyName currency, int index, const platform::LocalDateTime& now);

  // The deadline read back; no value when the stored text is not a date and time.
  std::optional<platform::LocalDateTime> TargetTime() const;
  // The value of the card item's first "show_ad_number" condition; 200 without one (or while
  // the reward mode has no configuration).
  int TargetCount() const;

  // "currencyName" (number), "cardIndex", "targetTimeStr", "currentCount".
  nlohmann::json ToJson() const;
  // No value, with the reason in `error`, for an entry that is not an order (unknown currency,
  // negative index or count, a deadline that does not read back).
  static std::optional<RedeemActiveTask> FromJson(const nlohmann::json& j, std::string& error);
};

}  // namespace reward
