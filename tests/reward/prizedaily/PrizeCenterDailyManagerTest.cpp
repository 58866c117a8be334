// The prize centre's sign-in week on the service's clock (a fake "/timestamp"): its own keys,
// consecutive days, a gap, the eighth day, one sign-in a day, and what it shows before the
// date is known.

#include "reward/daily/DailyManager.h"
#include "reward/prizedaily/PrizeCenterDailyManager.h"
#include "tests/reward/daily/ServiceClockFixture.h"

namespace Tarn {
namespace {

using reward::RdmTaskType;

class PrizeCenterDailyManagerTest : public reward::test::ServiceClockFixture {
 protected:
  void SetUp() override {
    ServiceClockFixture::SetUp();
    PrizeCenterDailyManager::PanelOpener() = [this] { ++panelShows; };
  }
  void TearDown() override {
    PrizeCenterDailyManager::PanelOpener() = nullptr;
    PrizeCenterDailyManager::CentreShown() = nullptr;
    ServiceClockFixture::TearDown();
  }

  // A new run of the game on the same device; waits for the date when the service gives one.
  PrizeCenterDailyManager* Launch() {
    if (manager) {
      NewRun();
      DestroyTaskManager();
      driver.engine.Destroy(&manager->GetGameObject());
      driver.StepFrame();
    }
    CreateTaskManager({reward::test::Sub("days", RdmTaskType::ActiveDay, 7)});
    manager = driver.engine.CreateGameObject("PrizeCenterDaily")->AddComponent<PrizeCenterDailyManager>();
    Open();
    if (timeBody) driver.StepUntil([this] { return !manager->Today().empty(); }, 40);
    return manager;
  }
  std::string States() const {
    std::string s;
    for (const DailyClass& c : manager->dailyClass) s += "LGT"[static_cast<int>(c.state)];
    return s;
  }
  float Pieces() const { return RdmNS::RdmApi::GetCash("iPhone12"); }
  void SignIn() { manager->SignIn(nullptr, ui::CurrencyName::iPhone12, reward::RdmEventName::iP1); }

  PrizeCenterDailyManager* manager = nullptr;
  int panelShows = 0;
};

TEST_F(PrizeCenterDailyManagerTest,
       TheWeekFollowsConsecutiveDaysRestartsAfterAGapOrTheSeventhDayAndSignsOnceADay) {
  struct Step {
    int m, d;
    const char* before;  // slot states when the centre opens that day
    bool sign;
    const char* after;
  };
  const Step steps[] = {
      {3, 1, "TLLLLLL", true, "GLLLLLL"},   {3, 1, "GLLLLLL", false, "GLLLLLL"},  // opened again the same day
      {3, 2, "GTLLLLL", true, "GGLLLLL"},   {3, 4, "TLLLLLL", true, "GLLLLLL"},   // a missed day
      {3, 5, "GTLLLLL", true, "GGLLLLL"},   {3, 6, "GGTLLLL", true, "GGGLLLL"},
      {3, 7, "GGGTLLL", true, "GGGGLLL"},   {3, 8, "GGGGTLL", true, "GGGGGLL"},
      {3, 9, "GGGGGTL", true, "GGGGGGL"},   {3, 10, "GGGGGGT", true, "GGGGGGG"},
      {3, 10, "GGGGGGG", false, "GGGGGGG"}, {3, 11, "TLLLLLL", true, "GLLLLLL"},  // the eighth day
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.m) + "-" + std::to_string(s.d));
    ServeDate(2024, s.m, s.d);
    Launch();
    manager->ShowPrizeCenterDailyPanel();
    EXPECT_EQ(States(), s.before);
    EXPECT_EQ(manager->CanSignIn(), s.sign);
    const float pieces = Pieces();
    if (s.sign) {
      SignIn();
      EXPECT_FLOAT_EQ(Pieces(), pieces + 2.0f) << "the slot's decision is paid";
    }
    SignIn();  // a second sign-in the same day pays nothing
    EXPECT_FLOAT_EQ(Pieces(), pieces + (s.sign ? 2.0f : 0.0f));
    EXPECT_EQ(States(), s.after);
    EXPECT_EQ(engine::Prefs::Shared().GetString(PrizeCenterDailyManager::LastSignDayKey), manager->Today());
  }
  EXPECT_EQ(panelShows, 12);
  // Its own keys: the game's daily sign-in week is untouched, and no task count was added.
  EXPECT_EQ(engine::Prefs::Shared().GetString(DailyManager::LastSignDayKey), "");
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Day0"), 0);
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Day_PrizeCenter0"), 1);
  EXPECT_EQ(reward::RdmTaskManager::GetTask("days")->currentCount, 0);
}

TEST_F(PrizeCenterDailyManagerTest,
       BeforeTheDateIsKnownAStoredWeekIsNeitherShownNorClearedAndNothingIsSigned) {
  // Nothing stored yet: slot 0 waits, but cannot be signed without the date.
  Launch();
  manager->ShowPrizeCenterDailyPanel();
  EXPECT_EQ(panelShows, 1);
  EXPECT_EQ(States(), "TLLLLLL");
  EXPECT_FALSE(manager->CanSignIn());
  SignIn();
  EXPECT_FLOAT_EQ(Pieces(), 0.0f);
  EXPECT_EQ(engine::Prefs::Shared().GetString(PrizeCenterDailyManager::LastSignDayKey), "");

  // A week under way and the service unreachable: not shown, and kept as it is.
  engine::Prefs::Shared().SetString(PrizeCenterDailyManager::LastSignDayKey, "2024-03-01");
  engine::Prefs::Shared().SetInt("Day_PrizeCenter0", 1);
  engine::Prefs::Shared().SetInt("Day_PrizeCenter1", 1);
  Launch();
  const size_t asked = transport->To("/timestamp").size();
  driver.StepSeconds(11.0);
  EXPECT_GE(transport->To("/timestamp").size(), asked + 2) << "asked again every 5 s";
  EXPECT_TRUE(manager->IsRetryPending());
  manager->ShowPrizeCenterDailyPanel();
  EXPECT_EQ(panelShows, 1) << "a stored week cannot be judged without the date";
  EXPECT_TRUE(manager->UpdateDailyState());
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Day_PrizeCenter1"), 1);

  // The service answers: the week goes on from where it was, and the retries stop.
  ServeDate(2024, 3, 2);
  driver.StepSeconds(6.0);
  ASSERT_EQ(manager->Today(), "2024-03-02");
  EXPECT_EQ(manager->Yesterday(), "2024-03-01");
  EXPECT_FALSE(manager->IsRetryPending());
  manager->ShowPrizeCenterDailyPanel();
  EXPECT_EQ(panelShows, 2);
  EXPECT_EQ(States(), "GGTLLLL");
}

// The centre opened while the service had not answered yet: the week shows itself when the date
// arrives, and only while the centre is on screen.
TEST_F(PrizeCenterDailyManagerTest, TheDateArrivingWhileTheCentreIsShownShowsTheWeek) {
  bool centreShown = false;
  PrizeCenterDailyManager::CentreShown() = [&centreShown] { return centreShown; };
  engine::Prefs::Shared().SetString(PrizeCenterDailyManager::LastSignDayKey, "2024-03-01");
  engine::Prefs::Shared().SetInt("Day_PrizeCenter0", 1);
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "centre shown" : "centre closed");
    timeBody.reset();
    Launch();
    const int before = panelShows;
    centreShown = shown;
    manager->ShowPrizeCenterDailyPanel();  // the centre opening without the date
    EXPECT_EQ(panelShows, before);
    ServeDate(2024, 3, 2);
    driver.StepSeconds(6.0);
    ASSERT_EQ(manager->Today(), "2024-03-02");
    EXPECT_EQ(panelShows, before + (shown ? 1 : 0));
    if (shown) {
      EXPECT_EQ(States(), "GTLLLLL");
      EXPECT_TRUE(manager->CanSignIn());
    }
  }
}

}  // namespace
}  // namespace Tarn
