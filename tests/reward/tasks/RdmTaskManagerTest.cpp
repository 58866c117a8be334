/*
 * Drives the task manager through its whole life: records and stored lists go in, counts and clock
 * changes act on them, and the results are read from memory and from the preferences. Many tests
 * destroy the manager and create it again over the same preferences, which stands for a new run of
 * the game. Preferences must be filled before the manager is created, because creation loads them.
 * The fixture's now decides the calendar day, while stepping the driver only lets periodic checks
 * run.
 */
#include <set>

#include <nlohmann/json.hpp>

#include "TaskTestSupport.h"
#include "reward/currency/collect/RdmSolutionDemoManager.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskDateTime.h"

namespace reward {
namespace {

using test::Daily;
using test::Sub;
using test::TaskFixture;
using ui::CurrencyName;

class RdmTaskManagerTest : public TaskFixture {
 protected:
  // Makes daily video tasks "d0", "d1" and so on, each with a target of 3.
  static std::vector<RdmTaskConfig> DailyRecords(int n) {
    std::vector<RdmTaskConfig> records;
    for (int i = 0; i < n; ++i) records.push_back(Daily("d" + std::to_string(i), RdmTaskType::WatchVideo, 3));
    return records;
  }
  // Reads a stored list straight from the preferences, bypassing the manager. A key that was never
  // written reads as an empty list.
  static nlohmann::json Stored(const char* key) {
    return nlohmann::json::parse(engine::Prefs::Shared().GetString(key, "[]"));
  }
};

TEST_F(RdmTaskManagerTest, EachDayOffersDistinctDailyTasksAndLowersTheCountToWhatExists) {
  struct Case {
    int records, asked, offered;
  };
  // Asking for 4 of 3 records offers 3 and asking for 4 of 1 offers 1, while 6 records leave a
  // real choice.
  for (Case c : {Case{6, 4, 4}, Case{3, 4, 3}, Case{1, 4, 1}}) {
    SCOPED_TRACE(c.records);
    // Without this the next case would load the task list and daily draw stored by the case before
    // it.
    engine::Prefs::Shared().DeleteAll();
    RdmTaskManager* m = CreateTaskManager(DailyRecords(c.records), c.asked);
    EXPECT_EQ(m->dailyTaskCount, c.offered);
    std::set<std::vector<std::string>> lists;
    for (int day = 0; day < 6; ++day) {
      std::vector<std::string> ids = m->TodayDailyTaskIdList();
      ASSERT_EQ(ids.size(), static_cast<size_t>(c.offered));
      EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "drawn twice";
      for (RdmTask* t : m->DailyTaskList()) EXPECT_EQ(t->affiliation, RdmTaskAffiliation::DailyTask);
      lists.insert(ids);
      // Moving the date and calling the check directly forces the next draw without waiting for
      // the periodic one.
      now = now.AddDays(1);
      m->CheckDailyTaskTime();
    }
    // Only with 6 records can the chosen set differ from day to day; with 3 or 1 every task is
    // offered each day. Four of six can be chosen in 15 ways, so six equal draws in a row would
    // point to a draw that is not random.
    if (c.records == 6) EXPECT_GT(lists.size(), 1u) << "the same draw every day";
    DestroyTaskManager();
  }
}

// A video task grows by the number of videos, but an open order grows by one for each report,
// however many videos the report holds.
TEST_F(RdmTaskManagerTest, ARewardedVideoRaisesVideoTasksByTheCountAndEachOrderByOne) {
  Open();
  RdmTaskManager* m =
      CreateTaskManager({Daily("v1", RdmTaskType::WatchVideo, 5), Sub("v2", RdmTaskType::WatchVideo, 30),
                         Sub("lv", RdmTaskType::PassLevel, 10)},
                        1);
  // Asking for an order that does not exist opens it, so these two calls set up the orders counted
  // below.
  m->GetActiveOrderTask(CurrencyName::Amazon, 0);
  m->GetActiveOrderTask(CurrencyName::PayPal, 1);
  RdmTaskManager::GetTask("v1")->SetToClaimed();  // claimed tasks count on

  auto* demo = driver.engine.CreateGameObject("TestPanel")->AddComponent<RdmSolutionDemoManager>();
  bool ran = false;
  RdmSdkManager::OnAdFinish = [&ran] { ran = true; };
  bridge->CollectAdFinish(true);  // a video watched through a reward flow
  EXPECT_TRUE(ran);
  struct Step {
    const char* what;
    std::function<void()> act;
    int video, order;
  };
  // The first step does nothing because the video was already reported above. The panel then adds
  // 50 to the tasks, giving 51, but just 1 to each order, giving 2. The failed video changes
  // neither.
  for (const Step& s : {Step{"after one video", [] {}, 1, 1},
                        Step{"test panel +50", [&demo] { demo->OnAddVideoBtnClick(); }, 51, 2},
                        Step{"a failed video", [this] { bridge->CollectAdFinish(false); }, 51, 2}}) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(RdmTaskManager::GetTask("v1")->currentCount, s.video);
    EXPECT_EQ(RdmTaskManager::GetTask("v2")->currentCount, s.video);
    EXPECT_EQ(RdmTaskManager::GetTask("lv")->currentCount, 0) << "levels advance only from the test panel";
    for (const RedeemActiveTask& o : m->activeOrderTasks) EXPECT_EQ(o.currentCount, s.order);
  }
  // Durable at once.
  auto stored = Stored(RdmTaskManager::ActiveOrderTaskListJsonKeyPref);
  // The test has not called SaveTask, so the counts found here were stored by the counting itself.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["currentCount"], 2);
  EXPECT_FALSE(engine::Prefs::Shared().HasUnsavedChanges());
}

// The stored count of 9 would complete the target of 3, yet the task reports 2 of 3. Progress for
// this type is taken from the current active days and not from the saved number.
TEST_F(RdmTaskManagerTest, AnActiveDayTaskShowsTheSdksCounterWhateverWasStored) {
  CreateManagers();
  driver.StepFrames(5);
  engine::Prefs::Shared().SetString(
      RdmTaskManager::TaskJsonPrefKey,
      R"([{"id":"act","targetCount":3,"currentCount":9,"type":1,"affiliation":1,"currencyName":0,"eventName":43,"isClaimed":false}])");
  CreateTaskManager({Sub("act", RdmTaskType::ActiveDay, 3)});
  RdmTask* t = RdmTaskManager::GetTask("act");
  SetActiveDays(2);
  EXPECT_FALSE(t->IsCompleted());
  EXPECT_EQ(t->ProgressDesText(), "<color=red>(2/3)</color>");
  EXPECT_EQ(t->Description(), "Active 3 days");
  SetActiveDays(3);
  EXPECT_TRUE(t->IsCompleted());
  EXPECT_FLOAT_EQ(t->ProgressPercent(), 1.0f);
}

// Progress is not capped, so 12 of 10 gives 1.2. A target of zero gives 0 and avoids the division,
// although the task counts as completed because 1 >= 0. The colour follows completion, red below
// the target and green from it on.
TEST_F(RdmTaskManagerTest, TaskTextsAndProgressByCount) {
  struct Case {
    RdmTaskType type;
    int count, target;
    const char *description, *progress;
    float percent;
  };
  for (const Case& c :
       {Case{RdmTaskType::WatchVideo, 3, 5, "Receive 5 video rewards", "<color=red>(3/5)</color>", 0.6f},
        Case{RdmTaskType::WatchVideo, 5, 5, "Receive 5 video rewards", "<color=green>(5/5)</color>", 1.0f},
        Case{RdmTaskType::Cash, 12, 10, "Collect $10 to redeem", "<color=green>(12/10)</color>", 1.2f},
        Case{RdmTaskType::PassLevel, 0, 20, "Pass 20 levels", "<color=red>(0/20)</color>", 0.0f},
        Case{RdmTaskType::ContinueLogin, 1, 0, "", "<color=green>(1/0)</color>", 0.0f}}) {
    RdmTask t(Daily("x", c.type, c.target));
    t.currentCount = c.count;
    EXPECT_EQ(t.Description(), c.description);
    EXPECT_EQ(t.ProgressDesText(), c.progress);
    EXPECT_FLOAT_EQ(t.ProgressPercent(), c.percent);
    EXPECT_EQ(t.IsCompleted(), c.count >= c.target);
  }
}

// A stored target wins over the one in the record, since the server may have changed it: 25 stays
// although the record now says 50.
TEST_F(RdmTaskManagerTest, StoredProgressAndTargetsSurviveARecordChange) {
  RdmTaskManager* m =
      CreateTaskManager({Sub("cash", RdmTaskType::Cash, 10), Sub("gone", RdmTaskType::WatchVideo, 3)});
  m->AddTaskCount(RdmTaskType::Cash, 4);
  RdmTaskManager::GetTask("cash")->targetCount = 25;  // from the server's item conditions
  // Targets are changed directly on the task, so they have to be saved explicitly before the
  // manager goes away.
  m->SaveTask();
  DestroyTaskManager();

  // The scene's target is now 50, "gone" lost its record and "fresh" is new.
  m = CreateTaskManager({Sub("cash", RdmTaskType::Cash, 50), Sub("fresh", RdmTaskType::WatchVideo, 2)});
  RdmTask* cash = RdmTaskManager::GetTask("cash");
  EXPECT_EQ(cash->targetCount, 25);
  EXPECT_EQ(cash->currentCount, 4);
  EXPECT_EQ(RdmTaskManager::GetTask("fresh")->currentCount, 0);
  m->AddTaskCount(RdmTaskType::WatchVideo, 1);
  EXPECT_EQ(RdmTaskManager::GetTask("gone")->currentCount, 0) << "a task without a record is never counted";
  // The three are "cash", "gone" and "fresh": tasks loaded from storage and tasks new in the
  // records end up in one list.
  EXPECT_EQ(Stored(RdmTaskManager::TaskJsonPrefKey).size(), 3u) << "but it stays stored";
  m->ClearTaskCount(RdmTaskType::Cash);
  EXPECT_EQ(cash->currentCount, 0);

  capture.Clear();
  // An unknown id gives null and a log line, unlike "gone" above, which still exists as a stored
  // task.
  EXPECT_EQ(RdmTaskManager::GetTask("nope"), nullptr);
  EXPECT_TRUE(capture.Contains("no task \"nope\""));
}

// The two records and the count of 2 make both tasks part of every draw, so the same tasks can be
// checked before and after midnight.
TEST_F(RdmTaskManagerTest, AtLocalMidnightTheDailyTasksAreRedrawnAndReset) {
  RdmTaskManager* m = CreateTaskManager(DailyRecords(2), 2);
  m->AddTaskCount(RdmTaskType::WatchVideo, 3);
  for (RdmTask* t : m->DailyTaskList()) t->SetToClaimed();
  m->SaveTask();

  // Same day, new run: today's list and its progress come back as stored.
  DestroyTaskManager();
  // One second before midnight is still the same calendar date, so the stored draw remains valid
  // on loading.
  now = {2026, 3, 3, 23, 59, 59};
  m = CreateTaskManager(DailyRecords(2), 2);
  ASSERT_EQ(m->DailyTaskList().size(), 2u);
  EXPECT_TRUE(m->DailyTaskList()[0]->isClaimed);
  EXPECT_EQ(m->DailyTaskList()[0]->currentCount, 3);

  // Stepping frames does not move now. This gives the periodic check time to run and shows that it
  // leaves the tasks alone while the date is unchanged.
  driver.StepSeconds(1.5);
  EXPECT_TRUE(m->DailyTaskList()[0]->isClaimed) << "still the same day";
  // One second later on the calendar is enough: the date is what matters, not whether 24 hours
  // have passed since the last draw.
  now = {2026, 3, 4, 0, 0, 0};
  driver.StepSeconds(1.1);  // the periodic check
  for (RdmTask* t : m->DailyTaskList()) {
    EXPECT_FALSE(t->isClaimed);
    EXPECT_EQ(t->currentCount, 0);
  }
  EXPECT_EQ(engine::Prefs::Shared().GetString(RdmTaskManager::LastGetDailyTaskTimeJsonKeyPref),
            "2026-03-04 00:00:00");
  EXPECT_EQ(Stored(RdmTaskManager::TaskJsonPrefKey)[0]["currentCount"], 0)
      << "the reset is stored with the draw";
}

TEST_F(RdmTaskManagerTest, OrdersOpenOncePerCardTakeTheOrderClockAndLeaveDurably) {
  // Orders take their deadline from a clock of their own, set here to a date far from the
  // fixture's now, so using the wrong clock would show.
  RdmTaskManager::SetOrderClock([] { return platform::LocalDateTime{2026, 12, 30, 10, 0, 0}; });
  RdmTaskManager* m = CreateTaskManager({});
  RedeemActiveTask& a = m->GetActiveOrderTask(CurrencyName::Amazon, 1);
  // The deadline is three days after opening, here across the end of the year: 30 December 10:00
  // becomes 2 January 10:00.
  EXPECT_EQ(a.targetTimeStr, "2027-01-02 10:00:00");
  EXPECT_EQ(a.currentCount, 0);
  EXPECT_EQ(a.TargetCount(), RedeemActiveTask::kDefaultTargetCount);
  // A second request for the same currency and card must return the existing order, so this
  // changes the stored order and not a copy or a new one. The size check below confirms that no
  // third order appeared.
  m->GetActiveOrderTask(CurrencyName::Amazon, 1).currentCount = 7;
  m->GetActiveOrderTask(CurrencyName::PayPal, 1);
  ASSERT_EQ(m->activeOrderTasks.size(), 2u);
  // A count written directly into the order is kept only by saving, whereas the removal further
  // down stores itself.
  m->SaveTask();
  DestroyTaskManager();

  m = CreateTaskManager({});
  ASSERT_EQ(m->activeOrderTasks.size(), 2u);
  EXPECT_EQ(m->GetActiveOrderTask(CurrencyName::Amazon, 1).currentCount, 7);
  m->RemoveActiveOrderTask(CurrencyName::Amazon, 1);
  m->RemoveActiveOrderTask(CurrencyName::iPhone12, 4);  // none: nothing happens
  EXPECT_EQ(Stored(RdmTaskManager::ActiveOrderTaskListJsonKeyPref).size(), 1u) << "removal stored at once";
  // The lookup used here returns null for a missing order; GetActiveOrderTask would open it again
  // and hide the removal.
  EXPECT_EQ(m->FindActiveOrderTask(CurrencyName::Amazon, 1), nullptr);
}

// Both groups list the same video task and share its count. Two videos therefore finish "card0",
// while "card1" still waits for its level task.
TEST_F(RdmTaskManagerTest, AGroupIsCompleteWhenEveryListedTaskIs) {
  RdmTaskConfig video = Sub("g.video", RdmTaskType::WatchVideo, 2);
  RdmTaskConfig level = Sub("g.level", RdmTaskType::PassLevel, 100);
  RdmTaskManager* m = CreateTaskManager({video, level}, 4, {{"card1", {video, level}}, {"card0", {video}}});
  ASSERT_EQ(m->TaskGroupList().size(), 2u);
  EXPECT_EQ(m->TaskGroupList()[0]->id, "card1") << "record order";
  m->AddTaskCount(RdmTaskType::WatchVideo, 2);
  EXPECT_TRUE(m->taskGroupDict.at("card0").IsTaskCompleted());
  EXPECT_FALSE(m->taskGroupDict.at("card1").IsTaskCompleted());
  // A single press has to bring "g.level" to its target of 100.
  driver.engine.CreateGameObject("TestPanel")
      ->AddComponent<RdmSolutionDemoManager>()
      ->OnAddPassLevelBtnClick();
  EXPECT_TRUE(m->taskGroupDict.at("card1").IsTaskCompleted());
}

// Damaged entries are dropped one by one and the rest is kept, while text that is not a list at
// all loses everything in it. Either way the repaired state must be stored, so that the next load
// has nothing to report.
TEST_F(RdmTaskManagerTest, StoredListsThatDoNotReadBackAreReplacedAndLoggedOnce) {
  const std::string good =
      R"({"id":"d0","targetCount":3,"currentCount":2,"type":0,"affiliation":0,"currencyName":0,"eventName":43,"isClaimed":false})";
  struct Case {
    const char* what;
    std::string tasks, orders, ids, date;
    int d0Count;        // d0's count after the load
    size_t orderCount;  // orders kept
    const char* logged;
  };
  const std::string order =
      R"({"currencyName":1,"cardIndex":0,"targetTimeStr":"2026-03-06 10:00:00","currentCount":4})";
  // In the order row the first entry survives and the three others fail on 30 February, currency 7
  // and a count of -1. In the last two rows the task itself is fine, but a rejected id list or
  // date forces a new draw, which resets d0 from 2 to 0.
  for (
      const Case& c : {
          Case{"not JSON", "{oops", "[]", "", "", 0, 0, "is not a JSON list"},
          Case{"an object, not a list", "[" + good + "]", "{}", "", "", 2, 0,
               "\"ActiveOrderTaskListJsonKeyPref\" is not a JSON list"},
          Case{
              "a negative count",
              R"([{"id":"d0","targetCount":3,"currentCount":-3,"type":0,"affiliation":0,"currencyName":0,"eventName":43,"isClaimed":false}])",
              "[]", "", "", 0, 0, "1 stored task(s) dropped"},
          Case{
              "an unknown type and a duplicate",
              "[" + good + "," + good +
                  R"(,{"id":"z","targetCount":1,"currentCount":0,"type":9,"affiliation":0,"currencyName":0,"eventName":43,"isClaimed":false}])",
              "[]", "", "", 2, 0, "2 stored task(s) dropped"},
          Case{
              "absurd order dates and counts", "[" + good + "]",
              "[" + order +
                  R"(,{"currencyName":1,"cardIndex":2,"targetTimeStr":"2026-02-30 10:00:00","currentCount":0},)"
                  R"({"currencyName":7,"cardIndex":0,"targetTimeStr":"2026-03-06 10:00:00","currentCount":0},)"
                  R"({"currencyName":0,"cardIndex":0,"targetTimeStr":"2026-03-06 10:00:00","currentCount":-1}])",
              "", "", 2, 1, "3 stored order(s) dropped"},
          Case{"unknown daily ids", "[" + good + "]", "[]", R"(["d0","ghost"])", "2026-03-03 00:00:00", 0, 0,
               "is not a list of daily task ids"},
          Case{"an absurd drawing date", "[" + good + "]", "[]", R"(["d0"])", "2026-13-45 99:00:00", 0, 0,
               "not a date"},
      }) {
    SCOPED_TRACE(c.what);
    engine::Prefs& prefs = engine::Prefs::Shared();
    prefs.DeleteAll();
    prefs.SetString(RdmTaskManager::TaskJsonPrefKey, c.tasks);
    prefs.SetString(RdmTaskManager::ActiveOrderTaskListJsonKeyPref, c.orders);
    // An empty field in the case means a valid value: d0 drawn on the current day. Only the text
    // under test is then bad, and no new draw disturbs d0's count.
    prefs.SetString(RdmTaskManager::DailyTaskIdListJsonKeyPref, c.ids.empty() ? R"(["d0"])" : c.ids);
    prefs.SetString(RdmTaskManager::LastGetDailyTaskTimeJsonKeyPref,
                    c.date.empty() ? "2026-03-03 00:00:00" : c.date);
    capture.Clear();
    RdmTaskManager* m = CreateTaskManager(DailyRecords(3), 1);
    // Exactly one message per damaged list, however many of its entries were dropped.
    EXPECT_EQ(capture.Count(c.logged), 1u);
    EXPECT_EQ(RdmTaskManager::GetTask("d0")->currentCount, c.d0Count);
    EXPECT_EQ(m->activeOrderTasks.size(), c.orderCount);
    EXPECT_EQ(m->DailyTaskList().size(), 1u);
    // What is stored now reads back cleanly.
    DestroyTaskManager();
    capture.Clear();
    // The second load reads what the first one left behind, and a single line from the manager
    // would mean that the repair was not stored.
    CreateTaskManager(DailyRecords(3), 1);
    EXPECT_FALSE(capture.Contains("RdmTaskManager:")) << capture.Messages().front();
    DestroyTaskManager();
  }
}

}  // namespace
}  // namespace reward
