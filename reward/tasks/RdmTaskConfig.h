#pragma once
// Scene-data records of tasks and task groups. A record only supplies tasks that are not stored
// yet: a stored task keeps its own target and fields (RdmTaskManager).

#include <string>
#include <vector>

#include "reward/currency/RdmEventName.h"
#include "reward/tasks/RdmTaskType.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class RecordBuilder;
}

namespace reward {

struct RdmTaskConfig {
  std::string id;  // unique; the key of the live task and of its stored progress
  RdmTaskType type = RdmTaskType::WatchVideo;
  int targetCount = 1;
  RdmTaskAffiliation affiliation = RdmTaskAffiliation::DailyTask;
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  RdmEventName eventName = RdmEventName::TaskiP1;

  static void Register(engine::RecordBuilder<RdmTaskConfig>& r);
};

struct RdmTaskGroupConfig {
  std::string id;
  std::vector<RdmTaskConfig> subTaskConfigs;

  static void Register(engine::RecordBuilder<RdmTaskGroupConfig>& r);
};

}  // namespace reward
