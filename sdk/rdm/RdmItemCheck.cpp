// The item checks of the configuration model against the SDK's counters. They live in the
// SDK library rather than beside the parser, which must not depend on the SDK's runtime.

#include "sdk/rdm/RdmAchievementManager.h"
#include "sdk/rdm/RdmConfig.h"

namespace RdmNS {

int RdmItemCondition::GetNowValue(const RdmAchievementManager& achievements) const {
  if (name == RdmAchievementManager::ACTIVE_DAY) return achievements.GetActiveDay();
  if (name == RdmAchievementManager::CP_LEVEL) return achievements.GetLevel();
  if (name == RdmAchievementManager::SHOW_AD_NUMBER) return achievements.GetShowAdNumber();
  return 0;
}

bool RdmItemCondition::IsReach(const RdmAchievementManager& achievements) const {
  return GetNowValue(achievements) >= value;
}

bool RdmItem::CanBuy(const RdmAchievementManager& achievements) const {
  if (achievements.GetCash(currency) < value) return false;
  for (const RdmItemCondition& condition : conditions) {
    if (condition.GetNowValue(achievements) < condition.value) return false;
  }
  return true;
}

}  // namespace RdmNS
