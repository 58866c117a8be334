/*
 * Lets a reward test build a task manager, drop it and build another over the same stored state.
 * SetUp fixes the random seed and makes the local clock read `now` at each call, so a test moves
 * time by assigning to that field. CreateTaskManager remembers the manager it made, and
 * DestroyTaskManager acts on that one and steps a frame before forgetting it.
 */
#pragma once
// The task manager in a scene beside the reward bridge, on a settable device clock.

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "platform/notifications/LocalDateTime.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/RdmAchievementManager.h"
#include "sdk/rdm/RdmStore.h"
#include "tests/reward/currency/RewardTestSupport.h"

namespace reward::test {

inline RdmTaskConfig Daily(const std::string& id, RdmTaskType type, int target) {
  return {id, type, target, RdmTaskAffiliation::DailyTask, ui::CurrencyName::PayPal, RdmEventName::TaskiP1};
}
inline RdmTaskConfig Sub(const std::string& id, RdmTaskType type, int target) {
  return {id, type, target, RdmTaskAffiliation::SubTask, ui::CurrencyName::Amazon, RdmEventName::TaskiP2};
}

class TaskFixture : public RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    engine::Random::Seed(7);
    platform::LocalClock::SetSource([this] { return now; });
  }
  void TearDown() override {
    RdmTaskManager::SetOrderClock(nullptr);
    RewardFixture::TearDown();
  }

  RdmTaskManager* CreateTaskManager(std::vector<RdmTaskConfig> configs, int dailyCount = 4,
                                    std::vector<RdmTaskGroupConfig> groups = {}) {
    // Created inactive so that the configs, the daily count and the groups are in place before
    // SetActive(true) brings the component to life. Activating first would start it with an empty
    // task list.
    engine::GameObject* go =
        driver.engine.CreateGameObject("RdmTaskManager", nullptr, engine::TransformKind::Plain, false);
    auto* m = go->AddComponent<RdmTaskManager>();
    m->taskConfigs = std::move(configs);
    m->dailyTaskCount = dailyCount;
    m->taskGroupConfigs = std::move(groups);
    go->SetActive(true);
    taskManager = m;
    return m;
  }
  // The manager goes as in a new process; the stores stay.
  void DestroyTaskManager() {
    if (taskManager) driver.engine.Destroy(&taskManager->GetGameObject());
    driver.StepFrame();
    taskManager = nullptr;
  }
  static void SetActiveDays(int days) {
    RdmNS::RdmStore::SetInt(RdmNS::RdmAchievementManager::ACTIVE_DAY, days);
  }

  platform::LocalDateTime now{2026, 3, 3, 22, 0, 0};
  RdmTaskManager* taskManager = nullptr;
};

}  // namespace reward::test
