#pragma once
// Registers the scene types of this folder: RdmTaskManager with the RdmTaskConfig and
// RdmTaskGroupConfig records and the RdmTaskType and RdmTaskAffiliation enumerations.
// Idempotent; after RegisterRewardCurrencyComponents().

namespace reward {

void RegisterTaskComponents();

}  // namespace reward
