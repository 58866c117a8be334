#pragma once
// A group of sub-tasks (the conditions of a redeem card, or the long tasks of the task centre).

#include <string>
#include <vector>

#include "reward/tasks/RdmTaskConfig.h"

namespace reward {

class RdmTaskGroup {
 public:
  std::string id;
  std::vector<RdmTaskConfig> subTaskConfigs;

  RdmTaskGroup() = default;
  explicit RdmTaskGroup(const RdmTaskGroupConfig& config)
      : id(config.id), subTaskConfigs(config.subTaskConfigs) {}

  // Every listed task has reached its target (ActiveDay tasks read the SDK's counter). A listed
  // id without a live task is a scene error: logged, and the group is not complete.
  bool IsTaskCompleted() const;
};

}  // namespace reward
