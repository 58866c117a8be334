/*
 * Decides whether a group is complete by looking up its sub-tasks' live state in RdmTaskManager;
 * an empty group counts as complete.
 */
#include "reward/tasks/RdmTaskGroup.h"

#include "reward/tasks/RdmTaskManager.h"

namespace reward {

bool RdmTaskGroup::IsTaskCompleted() const {
  for (const RdmTaskConfig& config : subTaskConfigs) {
    RdmTask* task = RdmTaskManager::GetTask(config.id);
    if (task == nullptr || !task->IsCompleted()) return false;
  }
  return true;
}

}  // namespace reward
