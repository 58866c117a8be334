/*
 * Keeps one task's counter, derives completion and display text from it, and converts the task to
 * and from JSON. The progress readers go through RefreshActiveDay first, which is why they are not
 * const. FromJson checks the fields before it builds a task, so an entry is taken whole or refused
 * with a reason.
 */
#include "reward/tasks/RdmTask.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "reward/tasks/TaskText.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {
namespace {

// An integer field within [min, max], or no value.
std::optional<int> IntField(const nlohmann::json& j, const char* key, int min, int max) {
  auto it = j.find(key);
  // A number written with a fraction, such as 3.0, is refused as well, since the parser does not
  // hold it as an integer.
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  // Compared as long long before narrowing: 4294967297 is refused, where a direct cast to a 32-bit
  // int would turn it into 1.
  const auto v = it->get<long long>();
  if (v < min || v > max) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::string_view RdmTaskTypeText(RdmTaskType type) {
  switch (type) {
    case RdmTaskType::WatchVideo:
      return "WatchVideo";
    case RdmTaskType::ActiveDay:
      return "ActiveDay";
    case RdmTaskType::Cash:
      return "Cash";
    case RdmTaskType::PassLevel:
      return "PassLevel";
    case RdmTaskType::ContinueLogin:
      return "ContinueLogin";
  }
  return "";
}

RdmTask::RdmTask(const RdmTaskConfig& config)
    : id(config.id),
      targetCount(config.targetCount),
      type(config.type),
      affiliation(config.affiliation),
      currencyName(config.currencyName),
      eventName(config.eventName) {}

void RdmTask::RefreshActiveDay() {
  // Overwrites rather than adds, so counts given to an ActiveDay task by AddCount last until the
  // next read of its progress.
  if (type == RdmTaskType::ActiveDay) currentCount = RdmNS::RdmApi::GetDayActive();
}

bool RdmTask::IsCompleted() {
  RefreshActiveDay();
  return currentCount >= targetCount;
}

std::string RdmTask::Description() {
  RefreshActiveDay();
  const std::vector<std::string> target{std::to_string(targetCount)};
  switch (type) {
    case RdmTaskType::WatchVideo:
      return TaskText("Tasks.WatchVideo", target);
    case RdmTaskType::ActiveDay:
      return TaskText("Tasks.ActiveDay", target);
    case RdmTaskType::Cash:
      return TaskText("Tasks.Cash", target);
    case RdmTaskType::PassLevel:
      return TaskText("Tasks.PassLevel", target);
    case RdmTaskType::ContinueLogin:
      return "";
  }
  return "";
}

float RdmTask::ProgressPercent() {
  RefreshActiveDay();
  // Avoids a division by zero. IsCompleted has no such case: with a target of 0, a count of 0
  // already completes the task.
  if (targetCount <= 0) return 0.0f;
  return static_cast<float>(currentCount) / static_cast<float>(targetCount);
}

std::string RdmTask::ProgressDesText() {
  RefreshActiveDay();
  // The count is written uncapped, so 5 of 3 shows as a green (5/3).
  const char* colour = currentCount < targetCount ? "red" : "green";
  return std::string("<color=") + colour + ">(" + std::to_string(currentCount) + "/" +
         std::to_string(targetCount) + ")</color>";
}

void RdmTask::AddCount(int count) {
  // Widened first so the sum itself cannot overflow: 2147483640 + 10 is 2147483650, then cut to
  // 2147483647. A negative count stops at 0, as with 3 - 5.
  const long long sum = static_cast<long long>(currentCount) + count;
  currentCount = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

// Key names and number forms have to match what FromJson looks up; a key renamed here alone would
// make saved tasks fail to load.
nlohmann::json RdmTask::ToJson() const {
  return {{"id", id},
          {"targetCount", targetCount},
          {"currentCount", currentCount},
          {"type", static_cast<int>(type)},
          {"affiliation", static_cast<int>(affiliation)},
          {"currencyName", static_cast<int>(currencyName)},
          {"eventName", static_cast<int>(eventName)},
          {"isClaimed", isClaimed}};
}

std::optional<RdmTask> RdmTask::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  auto idIt = j.find("id");
  // is_string is tested before get, which throws on another type.
  if (idIt == j.end() || !idIt->is_string() || idIt->get<std::string>().empty()) {
    error = "no id";
    return std::nullopt;
  }
  constexpr int kMax = std::numeric_limits<int>::max();
  auto target = IntField(j, "targetCount", 0, kMax);
  auto current = IntField(j, "currentCount", 0, kMax);
  auto type = IntField(j, "type", 0, kRdmTaskTypeCount - 1);
  auto affiliation = IntField(j, "affiliation", 0, kRdmTaskAffiliationCount - 1);
  auto currency = IntField(j, "currencyName", 0, 2);
  auto event = IntField(j, "eventName", 0, kRdmEventNameCount - 1);
  auto claimed = j.find("isClaimed");
  // These checks come before the casts below, so a stored number outside the accepted range never
  // becomes an enumeration value. Zero is accepted for both counts.
  if (!target || !current || !type || !affiliation || !currency || !event || claimed == j.end() ||
      !claimed->is_boolean()) {
    error = "task \"" + idIt->get<std::string>() + "\" has a missing, mistyped or out-of-range field";
    return std::nullopt;
  }
  RdmTask task;
  task.id = idIt->get<std::string>();
  task.targetCount = *target;
  task.currentCount = *current;
  task.type = static_cast<RdmTaskType>(*type);
  task.affiliation = static_cast<RdmTaskAffiliation>(*affiliation);
  task.currencyName = static_cast<ui::CurrencyName>(*currency);
  task.eventName = static_cast<RdmEventName>(*event);
  task.isClaimed = claimed->get<bool>();
  return task;
}

}  // namespace reward
