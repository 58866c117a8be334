#pragma once
// A live task: a counter with a target, persisted in the task list. An ActiveDay task's count
// is the reward-rules SDK's active-day counter: every read of its progress (IsCompleted,
// Description, ProgressPercent, ProgressDesText) first copies that counter into currentCount.
//
// Counts are never capped at the target; a fill above 1 shows full.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "reward/currency/RdmEventName.h"
#include "reward/tasks/RdmTaskConfig.h"
#include "reward/tasks/RdmTaskType.h"
#include "ui/CurrencyName.h"

namespace reward {

class RdmTask {
 public:
  std::string id;
  int targetCount = 1;
  int currentCount = 0;
  RdmTaskType type = RdmTaskType::WatchVideo;
  RdmTaskAffiliation affiliation = RdmTaskAffiliation::DailyTask;
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  RdmEventName eventName = RdmEventName::TaskiP1;
  bool isClaimed = false;

  RdmTask() = default;
  // The record's six fields, count 0, not claimed.
  explicit RdmTask(const RdmTaskConfig& config);

  bool IsCompleted();
  void SetToClaimed() { isClaimed = true; }
  // The type's text with the target in it ("Watch 5 videos"); ContinueLogin has none.
  std::string Description();
  // currentCount / targetCount; 0 for a target of 0 or less.
  float ProgressPercent();
  // "<color=red>(3/5)</color>" below the target, "green" from it on.
  std::string ProgressDesText();

  // Saturating: a counter never wraps.
  void AddCount(int count);

  // The stored form: "id", "targetCount", "currentCount", "type", "affiliation",
  // "currencyName", "eventName" (enumerations as numbers), "isClaimed".
  nlohmann::json ToJson() const;
  // No value, with the reason in `error`, for an entry that is not a task (missing or mistyped
  // fields, an empty id, numbers outside the enumerations, negative counts).
  static std::optional<RdmTask> FromJson(const nlohmann::json& j, std::string& error);

 private:
  void RefreshActiveDay();
};

}  // namespace reward
