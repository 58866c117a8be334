#pragma once
// What a task counts and where it belongs. The numbers are stored (task list, scene data), so
// the order is fixed.

#include <optional>
#include <string_view>

namespace reward {

enum class RdmTaskType { WatchVideo = 0, ActiveDay = 1, Cash = 2, PassLevel = 3, ContinueLogin = 4 };
inline constexpr int kRdmTaskTypeCount = 5;

enum class RdmTaskAffiliation { DailyTask = 0, SubTask = 1, LongTask = 2 };
inline constexpr int kRdmTaskAffiliationCount = 3;

std::string_view RdmTaskTypeText(RdmTaskType type);

}  // namespace reward
