/*
 * Registers the scene types by name and connects two managers to their panels through static
 * callbacks. PrizeCenterManager and PrizeCenterDailyManager get openers that show a panel, and the
 * latter also gets a query for whether PrizeCenter2Panel is showing. Each callback handles a
 * missing panel itself, so a scene without it does not throw into the manager.
 */
#include "reward/prizedaily/PrizeDailyComponents.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/daily/DailyComponents.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeComponents.h"
#include "reward/prizedaily/MyPrizeCenterDailySignUI.h"
#include "reward/prizedaily/PrizeCenter2AchievementPanel.h"
#include "reward/prizedaily/PrizeCenter2LuckyDrawPanel.h"
#include "reward/prizedaily/PrizeCenter2Panel.h"
#include "reward/prizedaily/PrizeCenterDailyManager.h"
#include "reward/prizedaily/PrizeCenterDailyRewardPanel.h"

namespace reward {

void RegisterPrizeDailyComponents() {
  RegisterPrizeComponents();
  Tarn::RegisterDailyComponents();
  engine::RegisterType<Tarn::PrizeCenterDailyManager>("PrizeCenterDailyManager");
  engine::RegisterType<Tarn::MyPrizeCenterDailySignUI>("MyPrizeCenterDailySignUI");
  engine::RegisterType<Tarn::PrizeCenterDailyRewardPanel>("PrizeCenterDailyRewardPanel");
  engine::RegisterType<PrizeCenter2Panel>("PrizeCenter2Panel");
  engine::RegisterType<PrizeMode2LuckyDrawItemUI>("PrizeMode2LuckyDrawItemUI");
  engine::RegisterType<PrizeCenter2LuckyDrawPanel>("PrizeCenter2LuckyDrawPanel");
  engine::RegisterType<PrizeCenter2LongTaskUI>("PrizeCenter2LongTaskUI");
  engine::RegisterType<PrizeCenter2AchievementPanel>("PrizeCenter2AchievementPanel");
  // The prize entry of mode 2 opens the single-prize centre.
  PrizeCenterManager::SingleCentreOpener() = [] {
    // ShowPanel throws when the scene lacks the panel; caught here, the click ends in a warning.
    try {
      PrizeCenter2Panel::ShowPanel();
    } catch (const ui::MissingPanelError&) {
      engine::Log::Warning("Prize entry: the scene has no PrizeCenter2Panel");
    }
  };
  // The callbacks capture nothing, so they hold no panel alive and look it up anew on each call,
  // which keeps them valid across scene changes.
  Tarn::PrizeCenterDailyManager::PanelOpener() = [] {
    try {
      Tarn::PrizeCenterDailyRewardPanel::ShowPanel();
    } catch (const ui::MissingPanelError&) {
      engine::Log::Warning("PrizeCenterDailyManager: the scene has no PrizeCenterDailyRewardPanel");
    }
  };
  Tarn::PrizeCenterDailyManager::CentreShown() = [] {
    try {
      return PrizeCenter2Panel::Panel().isShowIng;
    } catch (const ui::MissingPanelError&) {
      // A missing centre counts as not shown. Unlike the openers this is a plain query, so it logs
      // nothing.
      return false;
    }
  };
}

}  // namespace reward
