/*
 * Makes the task records, enumerations and components known to the scene system by name, so that
 * scene data can fill them. RegisterTaskComponents is the entry point and registers the currency
 * components before its own types. The two record Register functions tie the field names used in
 * the data to C++ members.
 */
#include "reward/tasks/TaskComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/tasks/DailyTaskUI.h"
#include "reward/tasks/RdmTaskConfig.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskCenterPanel.h"

namespace reward {

void RdmTaskConfig::Register(engine::RecordBuilder<RdmTaskConfig>& r) {
  // The text is the name in the scene data and the pointer is where the value goes, so renaming a
  // member must leave the text as it is.
  r.Field("id", &RdmTaskConfig::id)
      .Field("type", &RdmTaskConfig::type)
      .Field("targetCount", &RdmTaskConfig::targetCount)
      .Field("affiliation", &RdmTaskConfig::affiliation)
      .Field("currencyName", &RdmTaskConfig::currencyName)
      .Field("eventName", &RdmTaskConfig::eventName);
}

void RdmTaskGroupConfig::Register(engine::RecordBuilder<RdmTaskGroupConfig>& r) {
  r.Field("id", &RdmTaskGroupConfig::id).Field("subTaskConfigs", &RdmTaskGroupConfig::subTaskConfigs);
}

void RegisterTaskComponents() {
  RegisterRewardCurrencyComponents();
  // A new task type needs an entry here and a higher kRdmTaskTypeCount, which sizes the manager's
  // array of task lists by type.
  engine::RegisterEnum<RdmTaskType>("RdmTaskType", {{"WatchVideo", RdmTaskType::WatchVideo},
                                                    {"ActiveDay", RdmTaskType::ActiveDay},
                                                    {"Cash", RdmTaskType::Cash},
                                                    {"PassLevel", RdmTaskType::PassLevel},
                                                    {"ContinueLogin", RdmTaskType::ContinueLogin}});
  engine::RegisterEnum<RdmTaskAffiliation>("RdmTaskAffiliation",
                                           {{"DailyTask", RdmTaskAffiliation::DailyTask},
                                            {"SubTask", RdmTaskAffiliation::SubTask},
                                            {"LongTask", RdmTaskAffiliation::LongTask}});
  // Records follow the enumerations and come before the manager, whose taskConfigs and
  // taskGroupConfigs are lists of them, so each name is known before a type uses it.
  engine::RegisterRecord<RdmTaskConfig>("RdmTaskConfig");
  engine::RegisterRecord<RdmTaskGroupConfig>("RdmTaskGroupConfig");
  engine::RegisterType<RdmTaskManager>("RdmTaskManager");
  engine::RegisterType<DailyTaskUI>("DailyTaskUI");
  engine::RegisterType<LongTaskUI>("LongTaskUI");
  engine::RegisterType<TaskCenterPanel>("TaskCenterPanel");
}

}  // namespace reward
