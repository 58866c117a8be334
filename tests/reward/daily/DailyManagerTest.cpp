#include "reward/daily/DailyManager.h"
#include "tests/reward/daily/ServiceClockFixture.h"

namespace Tarn {
namespace {

using reward::RdmTaskManager;
using reward::RdmTaskType;

class DailyManagerTest : public reward::test::ServiceClockFixture {
 protected:
  void SetUp() override {
    ServiceClockFixture::SetUp();
    DailyManager::PanelOpener() = [this](DailyManager&) { ++panelOpens; };
  }
  // The opener is static and its lambda holds this fixture's pointer, so it must be cleared before
  // the fixture goes away.
  void TearDown() override {
    DailyManager::PanelOpener() = nullptr;
    ServiceClockFixture::TearDown();
  }

  // A new run of the game on the same device: the managers are created, the mode opens.
  DailyManager* Launch() {
    // On a relaunch the previous task manager and daily object go first, with a frame stepped
    // before their successors are created. Preferences are left alone, which is what carries the
    // week over.
    if (daily) {
      NewRun();
      DestroyTaskManager();
      driver.engine.Destroy(&daily->GetGameObject());
      driver.StepFrame();
    }
    CreateTaskManager({reward::test::Sub("days", RdmTaskType::ActiveDay, 7)});
    daily = driver.engine.CreateGameObject("DailyManager")->AddComponent<DailyManager>();
    Open();
    driver.StepUntil([this] { return !daily->Today().empty(); }, 40);
    return daily;
  }
  // One letter per slot, picked by the enum's numeric value: 0 is L (not reached), 1 is G
  // (claimed), 2 is T (claimable today). Reordering the enum means reordering this string.
  std::string States() const {
    std::string s;
    for (const DailyClass& c : daily->dailyClass) s += "LGT"[static_cast<int>(c.state)];
    return s;
  }
  // Reads the saved task list rather than the live manager. The id is the one Launch gives its
  // ActiveDay task; -1 means that no such task was stored.
  static int StoredActiveDayCount() {
    auto tasks = nlohmann::json::parse(engine::Prefs::Shared().GetString(RdmTaskManager::TaskJsonPrefKey));
    for (const auto& t : tasks)
      if (t["id"] == "days") return t["currentCount"].get<int>();
    return -1;
  }

  DailyManager* daily = nullptr;
  int panelOpens = 0;
};

// 2000 divides by 400 and has a 29 February, while 1900 divides only by 100 and has none. Dates
// that don't exist, such as 30 February, give an empty string like any other unreadable text.
TEST(DailyYesterday, MonthLeapYearAndCenturyEdges) {
  struct Case {
    const char *today, *yesterday;
  };
  for (const Case& c :
       {Case{"2024-03-01", "2024-02-29"}, Case{"2023-03-01", "2023-02-28"}, Case{"2000-03-01", "2000-02-29"},
        Case{"1900-03-01", "1900-02-28"}, Case{"2024-01-01", "2023-12-31"}, Case{"2024-05-01", "2024-04-30"},
        Case{"2024-08-01", "2024-07-31"}, Case{"2024-12-01", "2024-11-30"}, Case{"2024-03-15", "2024-03-14"},
        Case{"2024-02-30", ""}, Case{"garbage", ""}})
    EXPECT_EQ(DailyManager::YesterdayOf(c.today), c.yesterday) << c.today;
}

TEST_F(DailyManagerTest, NoPanelOnTheFirstLaunchThePanelOnTheNextFocus) {
  OrvelNS::OrvelBase::debug = true;  // the SDK log
  ServeDate(2024, 3, 1);
  Launch();
  EXPECT_EQ(daily->Today(), "2024-03-01");
  EXPECT_TRUE(capture.Contains("call timestamp succes and get 2024-03-01"));
  driver.StepFrames(3);
  EXPECT_EQ(panelOpens, 0);
  EXPECT_EQ(engine::Prefs::Shared().GetInt(DailyManager::TryToShowDailyTimesKey), 1);
  driver.Focus(true);
  driver.StepFrames(2);
  EXPECT_EQ(panelOpens, 1);
  EXPECT_EQ(States(), "TLLLLLL");
}

TEST_F(DailyManagerTest, TheWeekFollowsConsecutiveDaysAndRestartsAfterAGapOrTheSeventhDay) {
  struct Step {
    int y, m, d;
    const char* before;  // slot states when the game opens that day
    bool claim;
    const char* after;
  };
  engine::Prefs::Shared().SetInt(DailyManager::TryToShowDailyTimesKey, 1);  // not the first attempt
  // Each row continues from the preferences the rows above left. On the 4th, yesterday is the 3rd
  // but the last claim was on the 2nd, so the week restarts; on the 11th the chain is unbroken,
  // but all seven slots are claimed.
  const Step steps[] = {
      {2024, 3, 1, "TLLLLLL", true, "GLLLLLL"},
      {2024, 3, 1, "GLLLLLL", false, "GLLLLLL"},  // same day again
      {2024, 3, 2, "GTLLLLL", true, "GGLLLLL"},
      {2024, 3, 4, "TLLLLLL", true, "GLLLLLL"},  // a gap
      {2024, 3, 5, "GTLLLLL", true, "GGLLLLL"},
      {2024, 3, 6, "GGTLLLL", true, "GGGLLLL"},
      {2024, 3, 7, "GGGTLLL", true, "GGGGLLL"},
      {2024, 3, 8, "GGGGTLL", true, "GGGGGLL"},
      {2024, 3, 9, "GGGGGTL", true, "GGGGGGL"},
      {2024, 3, 10, "GGGGGGT", true, "GGGGGGG"},
      {2024, 3, 10, "GGGGGGG", false, "GGGGGGG"},
      {2024, 3, 11, "TLLLLLL", true, "GLLLLLL"},  // eighth day
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.m) + "-" + std::to_string(s.d));
    ServeDate(s.y, s.m, s.d);
    Launch();
    const int opened = panelOpens;
    driver.Focus(true);
    driver.StepFrames(2);
    EXPECT_EQ(States(), s.before);
    EXPECT_EQ(panelOpens, opened + (s.claim ? 1 : 0)) << "the panel opens only with something to claim";
    if (s.claim) {
      const float cash = RdmNS::RdmApi::GetCash("PayPal");
      daily->SignIn();
      EXPECT_GT(RdmNS::RdmApi::GetCash("PayPal"), cash) << "SignPP pays through the bridge";
      daily->SignIn();  // a second tap pays nothing
      EXPECT_EQ(engine::Prefs::Shared().GetString(DailyManager::LastSignDayKey), daily->Today());
    }
    EXPECT_EQ(States(), s.after);
    // The claims of the 4th to the 10th make seven; those of the 1st and 2nd were dropped when the
    // gap restarted the week.
    if (s.m == 3 && s.d == 10 && s.claim) EXPECT_EQ(StoredActiveDayCount(), 7);
  }
  EXPECT_EQ(StoredActiveDayCount(), 1) << "the new week cleared the ActiveDay task before the claim added 1";
}

TEST_F(DailyManagerTest, WithoutAValidTimeAnswerTheDateStaysUnknownAndTheRequestRepeats) {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(DailyManager::TryToShowDailyTimesKey, 3);
  // A refusal, then broken or wrongly shaped answers. The quoted timestamp is the very number
  // ServeDate sends for 1 March 2024, so only its type makes it invalid.
  for (const std::optional<std::string>& body :
       {std::optional<std::string>(), std::optional<std::string>("not json"),
        std::optional<std::string>("{}"), std::optional<std::string>("{\"timestamp\":\"1709287200000\"}"),
        std::optional<std::string>("{\"timestamp\":-1000}"),
        std::optional<std::string>("{\"timestamp\":99999999999999999}"), std::optional<std::string>("[1]")}) {
    SCOPED_TRACE(body.value_or("(refused)"));
    timeBody = body;
    panelOpens = 0;
    auto* go = driver.engine.CreateGameObject("Daily");
    DailyManager* m = go->AddComponent<DailyManager>();
    if (!reward::RdmSdkManager::IsFxOpen()) Open();
    // Counted after the mode is open, so the 11 seconds that follow must hold at least two new
    // requests at the 5 s interval.
    const size_t asked = transport->To("/timestamp").size();
    driver.StepSeconds(11.0);
    EXPECT_EQ(m->Today(), "");
    EXPECT_GE(transport->To("/timestamp").size(), asked + 2) << "asked again every 5 s";
    EXPECT_FALSE(m->CanSignIn());
    m->ShowDailyReward();
    driver.StepFrames(2);
    EXPECT_EQ(panelOpens, 0) << "never on a guessed date";
    m->SignIn();
    EXPECT_EQ(engine::Prefs::Shared().GetString(DailyManager::LastSignDayKey), "");
    // The service comes back: the date follows it and the retries stop.
    ServeDate(2024, 3, 1);
    driver.StepSeconds(6.0);
    EXPECT_EQ(m->Today(), "2024-03-01");
    EXPECT_FALSE(m->IsRetryPending());
    driver.StepFrames(2);
    EXPECT_EQ(panelOpens, 1) << "the pending check runs once the date is known";
    // The next body expects an empty last sign day after its refused SignIn, so each pass must
    // start without one.
    prefs.DeleteKey(DailyManager::LastSignDayKey);
    driver.engine.Destroy(go);
    driver.StepFrame();
  }
}

TEST_F(DailyManagerTest, StoredRecordsThatAreNotAWeekAreReadSafely) {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(DailyManager::TryToShowDailyTimesKey, 1);
  prefs.SetString(DailyManager::LastSignDayKey, "2024-99-01");
  // Slot 0 is stored as claimed and slot 1 holds a number outside the three states. With the chain
  // broken neither may show, and the first slot is claimable again.
  prefs.SetInt("Day0", 1);
  prefs.SetInt("Day1", 42);
  ServeDate(2024, 3, 2);
  Launch();
  driver.Focus(true);
  driver.StepFrames(2);
  EXPECT_EQ(States(), "TLLLLLL") << "a LastSignDay that is not a date breaks the chain";
  EXPECT_EQ(capture.Count("not a date; read as never signed"), 1u);
  daily->SignIn();
  EXPECT_EQ(prefs.GetString(DailyManager::LastSignDayKey), "2024-03-02");
}

}  // namespace
}  // namespace Tarn
