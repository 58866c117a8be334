/*
 * Registers the task types and then the sign-in types, and gives DailyManager the function that
 * opens its panel, so the manager does not depend on the panel class.
 */
#include "reward/daily/DailyComponents.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/daily/DailyManager.h"
#include "reward/daily/DailyRewardPanel.h"
#include "reward/daily/DailySignUI.h"
#include "reward/tasks/TaskComponents.h"

namespace Tarn {

void RegisterDailyComponents() {
  reward::RegisterTaskComponents();
  engine::RegisterType<DailyManager>("DailyManager");
  engine::RegisterType<DailySignUI>("DailySignUI");
  engine::RegisterType<DailyRewardPanel>("DailyRewardPanel");
  DailyManager::PanelOpener() = [](DailyManager& manager) {
    // The exception is caught here because the manager calls this from its Update, which does not
    // handle it.
    try {
      DailyRewardPanel::Panel().Show(manager);
    } catch (const ui::MissingPanelError&) {
      engine::Log::Warning("DailyManager: the scene has no DailyRewardPanel");
    }
  };
}

}  // namespace Tarn
