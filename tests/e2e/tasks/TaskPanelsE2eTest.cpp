// The task centre and the sign-in calendar in the real main scene, headless, against the real
// redeem service on an ephemeral loopback port: videos watched through reward flows move the
// daily tasks, a completed task is claimed after its own video and its reward reaches the
// balance; the calendar opens from the second attempt on the service's date and pays its slot.
// TP_KEEP_SHOTS=DIR keeps the screenshots (English, Arabic and Japanese).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/UiText.h"
#include "platform/network/NetworkStatus.h"
#include "platform/notifications/LocalDateTime.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/daily/DailyManager.h"
#include "reward/daily/DailyRewardPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskCenterPanel.h"
#include "reward/tasks/TaskDateTime.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/e2e/support/MainSceneE2e.h"

namespace {

class TaskPanelsE2e : public e2e::MainSceneE2e {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::SetUp());
    StartRedeemService();
  }

  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::StartGame());
    ASSERT_NE(reward::RdmTaskManager::Instance.Get(), nullptr) << "no task manager in the main scene";
    ASSERT_TRUE(
        driver->StepUntil([] { return RdmNS::RdmApi::GetRdmStatus() == RdmNS::RdmStatus::RDM_OPEN; }, 4000));
    // The loading panel covers the screen for its first seconds.
    driver->StepSeconds(6.0);
  }
};

TEST_F(TaskPanelsE2e, VideosMoveTheDailyTasksAndACompletedTaskIsClaimedIntoTheBalance) {
  // Today's list as drawn earlier today.
  engine::Prefs::Shared().SetString(reward::RdmTaskManager::DailyTaskIdListJsonKeyPref,
                                    R"(["daily.video1","daily.video3","daily.active2","daily.video5"])");
  engine::Prefs::Shared().SetString(
      reward::RdmTaskManager::LastGetDailyTaskTimeJsonKeyPref,
      reward::FormatTaskDateTime(reward::DateOnly(platform::LocalClock::Now())));
  StartGame();
  // The reward mode's first opening shows the PayPal wallet, which draws over the task centre:
  // closed, as the player does before reaching the centre's button.
  const std::string wallet = "Canvas/RewardCollectLayer/RedeemLayer/RdmWalletDetailPanelPayPal";
  ASSERT_TRUE(Shown(wallet));
  Press(wallet + "/Back/TopLayout/CloseBtn");
  ASSERT_FALSE(Shown(wallet));
  reward::RdmTaskManager* tasks = reward::RdmTaskManager::Instance.Get();
  ASSERT_EQ(tasks->DailyTaskList().size(), 4u);

  // A video of another reward flow counts for the video tasks.
  ASSERT_TRUE(
      WatchVideo([] { reward::RdmSdkManager::TryToShowRewardVideo(reward::RdmEventName::FreePP, {}); }));
  EXPECT_EQ(reward::RdmTaskManager::GetTask("daily.video1")->currentCount, 1);
  EXPECT_EQ(reward::RdmTaskManager::GetTask("daily.video3")->currentCount, 1);

  reward::TaskCenterPanel::Open();
  auto& panel = reward::TaskCenterPanel::Panel();
  driver->StepSeconds(1.0);
  ASSERT_TRUE(panel.isShowIng);
  ASSERT_EQ(panel.DailyTaskUis().size(), 4u);
  reward::DailyTaskUI* first = panel.DailyTaskUis()[0].Get();
  reward::DailyTaskUI* second = panel.DailyTaskUis()[1].Get();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->taskDes->text, "Receive 1 video rewards");
  EXPECT_EQ(first->progressText->text, "<color=green>(1/1)</color>");
  EXPECT_TRUE(first->claimBtn->interactable) << first->Result().reason;
  EXPECT_EQ(first->claimBtnText->text, "Claim");
  EXPECT_FALSE(second->claimBtn->interactable) << "1 of 3";
  EXPECT_EQ(second->progressText->text, "<color=red>(1/3)</color>");
  Shot("task_centre_en");

  const float pieces = RdmNS::RdmApi::GetCash("iPhone12");
  ASSERT_TRUE(WatchVideo([&] { first->claimBtn->Press(); }));
  driver->StepSeconds(3.0);  // the coins fly
  EXPECT_TRUE(reward::RdmTaskManager::GetTask("daily.video1")->isClaimed);
  EXPECT_EQ(reward::RdmTaskManager::GetTask("daily.video1")->currentCount, 2) << "its own video counts too";
  EXPECT_GT(RdmNS::RdmApi::GetCash("iPhone12"), pieces);
  EXPECT_EQ(first->claimBtnText->text, "Claimed");
  EXPECT_FALSE(first->claimBtn->interactable);

  // Reopened: the same rows, and the long tab lists the groups.
  panel.Hide();
  driver->StepSeconds(1.0);
  reward::TaskCenterPanel::Open();
  driver->StepSeconds(1.0);
  EXPECT_EQ(panel.DailyTaskUis()[0].Get(), first);
  EXPECT_EQ(panel.DailyTaskContentRect()->GetGameObject().ChildCount(), 4u);
  panel.LongTaskBtnBtn->Press();
  driver->StepFrames(2);
  EXPECT_EQ(panel.LongTaskUis().size(), tasks->TaskGroupList().size());
  Shot("task_centre_long_en");
  panel.DailyTaskBtnBtn->Press();

  for (const char* column : {"artext", "jtext"}) {
    game::LoadUiTexts(column);
    panel.UpdateDailyTask();
    driver->StepFrames(2);
    EXPECT_EQ(first->claimBtnText->text, game::UiText("Tasks.Claimed")) << column;
    EXPECT_TRUE(first->claimBtnText->textKey.empty()) << "the row's code sets the label";
    Shot(std::string("task_centre_") + column);
  }
  game::LoadUiTexts("etext");

  // Past local midnight the list is redrawn: reopened, every row is a new day's task at 0.
  const platform::LocalDateTime tomorrow = reward::DateOnly(platform::LocalClock::Now()).AddDays(1);
  platform::LocalClock::SetSource([tomorrow] { return tomorrow; });
  driver->StepSeconds(1.5);
  panel.Hide();
  driver->StepSeconds(1.0);
  reward::TaskCenterPanel::Open();
  driver->StepSeconds(1.0);
  platform::LocalClock::SetSource(nullptr);
  ASSERT_EQ(panel.DailyTaskUis().size(), 4u);
  for (const auto& row : panel.DailyTaskUis()) {
    ASSERT_TRUE(row.Get() && row->Task());
    EXPECT_FALSE(row->Task()->isClaimed);
    if (row->Task()->type == reward::RdmTaskType::WatchVideo) EXPECT_EQ(row->Task()->currentCount, 0);
    EXPECT_EQ(row->claimBtnText->text, "Claim");
  }
}

TEST_F(TaskPanelsE2e, TheCalendarOpensFromTheSecondAttemptOnTheServiceDateAndPaysItsSlot) {
  StartGame();
  ASSERT_FALSE(Tarn::DailyRewardPanel::Panel().isShowIng) << "never on the first attempt";
  EXPECT_EQ(engine::Prefs::Shared().GetInt(Tarn::DailyManager::TryToShowDailyTimesKey), 1);
  StopGame();

  StartGame();
  auto& panel = Tarn::DailyRewardPanel::Panel();
  ASSERT_TRUE(panel.isShowIng) << "the second opening of the reward mode offers today's slot";
  Tarn::DailyManager* manager = panel.Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Today(), RdmNS::LocalDateText(std::chrono::system_clock::now()));
  ASSERT_EQ(panel.dailySignUis.size(), 7u);
  EXPECT_TRUE(panel.dailySignUis[0]->claimBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(panel.dailySignUis[1]->claimBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(panel.dailySignUis[2]->dayText->text, "Day 3");
  Shot("calendar_en");
  for (const char* column : {"artext", "jtext"}) {
    game::LoadUiTexts(column);
    panel.UpdateInfo();
    driver->StepFrames(2);
    Shot(std::string("calendar_") + column);
  }
  game::LoadUiTexts("etext");

  const float cash = RdmNS::RdmApi::GetCash("PayPal");
  panel.dailySignUis[0]->claimBtn->Press();
  driver->StepSeconds(1.5);
  EXPECT_FALSE(panel.isShowIng);
  // The shipped rules offer SignPP in the collect panel.
  engine::GameObject* collect =
      driver->engine.FindByPath("Canvas/RewardCollectLayer/RdmCollectRewardPanelPayPal");
  ASSERT_TRUE(collect && collect->ActiveInHierarchy()) << "SignPP goes through the bridge";
  auto* offer = collect->GetComponent<reward::RdmCollectRewardPanel>();
  ASSERT_EQ(offer->EventName(), reward::RdmEventName::SignPP);
  offer->NormalCollectBtnBtn->Press();
  driver->StepSeconds(3.0);
  EXPECT_GT(RdmNS::RdmApi::GetCash("PayPal"), cash);
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Day0"), 1);
  EXPECT_EQ(engine::Prefs::Shared().GetString(Tarn::DailyManager::LastSignDayKey), manager->Today());

  // The same day again: nothing to claim, no panel; shown by hand it marks today's slot.
  StopGame();
  StartGame();
  auto& again = Tarn::DailyRewardPanel::Panel();
  EXPECT_FALSE(again.isShowIng);
  ASSERT_NE(Tarn::DailyManager::PanelOpener(), nullptr);
  Tarn::DailyManager* today =
      driver->engine.FindByPath("TaskManagers/DailyManager")->GetComponent<Tarn::DailyManager>();
  EXPECT_TRUE(today->UpdateDailyState()) << "nothing to claim";
  again.Show(*today);
  driver->StepSeconds(1.0);
  EXPECT_TRUE(again.dailySignUis[0]->checkImg->ActiveSelf());
  EXPECT_FALSE(again.dailySignUis[0]->claimBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(again.signInBtn->interactable);
  Shot("calendar_claimed_en");
}

}  // namespace
