// The daily sign-in against the real redeem service on an ephemeral loopback port: the calendar
// follows the time the service reports, which its time-shift setting moves a day and two days
// on, while the device clock stands still.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/prefs/Prefs.h"
#include "platform/notifications/LocalDateTime.h"
#include "reward/daily/DailyManager.h"
#include "sdk/rdm/RdmSdk.h"
#include "sdk/rdm/RdmTime.h"
#include "tests/e2e/support/Services.h"
#include "tests/server/redeem/RedeemTestSupport.h"

namespace Tarn {
namespace {

using server::redeem::test::kTestKey;
using server::redeem::test::TempDir;

constexpr int kDay = 24 * 3600;

class DailySignInE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // A zone east of UTC, so the service's UTC time is really converted to a local date.
    setenv("TZ", "JST-9", 1);
    tzset();
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.db");
    engine::Prefs::SetShared(prefs.get());
    // The device clock stands still on a day far from the service's.
    platform::LocalClock::SetSource([] { return platform::LocalDateTime{2020, 1, 1, 12, 0, 0}; });
    RdmNS::RdmClock::SetSource([] { return RdmNS::FromTimestampSeconds(1577880000); });
  }
  void TearDown() override {
    RdmNS::RdmClock::SetSource(nullptr);
    platform::LocalClock::SetSource(nullptr);
    RdmNS::RdmSdk::ReloadSettings();
    engine::Prefs::SetShared(nullptr);
    unsetenv("TZ");
    tzset();
  }

  struct Run {
    std::string today, yesterday, states;
  };

  // One launch of the game against the service with its clock moved by `shiftSeconds`.
  Run Launch(int shiftSeconds, bool claim) {
    RdmNS::RdmSdk::SetSettings({services.MoveRedeemClock(shiftSeconds).Url(), kTestKey});
    engine::TestDriver driver;
    DailyManager* daily = driver.engine.CreateGameObject("DailyManager")->AddComponent<DailyManager>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (daily->Today().empty() && std::chrono::steady_clock::now() < deadline) {
      driver.StepFrames(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Run run{daily->Today(), daily->Yesterday(), ""};
    expected = RdmNS::LocalDateText(std::chrono::system_clock::now() + std::chrono::seconds(shiftSeconds));
    if (run.today.empty()) return run;
    daily->UpdateDailyState();
    if (claim) daily->SignIn();
    for (const DailyClass& c : daily->dailyClass) run.states += "LGT"[static_cast<int>(c.state)];
    return run;
  }

  TempDir dir;
  e2e::Services services{kTestKey};
  std::unique_ptr<engine::Prefs> prefs;
  std::string expected;
};

TEST_F(DailySignInE2e, TheCalendarFollowsTheServiceClockNotTheDevice) {
  const Run first = Launch(0, true);
  ASSERT_FALSE(first.today.empty()) << "no time from the service";
  EXPECT_EQ(first.today, expected) << "the service's time in the local zone";
  EXPECT_NE(first.today, "2020-01-01");
  EXPECT_EQ(first.states, "GLLLLLL");

  const Run dayOn = Launch(kDay, false);
  EXPECT_EQ(dayOn.today, expected);
  EXPECT_EQ(dayOn.yesterday, first.today) << "one day on";
  EXPECT_EQ(dayOn.states, "GTLLLLL") << "the next slot is claimable";

  const Run twoDaysOn = Launch(2 * kDay, false);
  EXPECT_EQ(twoDaysOn.today, expected);
  EXPECT_EQ(DailyManager::YesterdayOf(twoDaysOn.yesterday), first.today) << "two days on";
  EXPECT_EQ(twoDaysOn.states, "TLLLLLL") << "a missed day restarts the week";
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Day0"), 0);
}

}  // namespace
}  // namespace Tarn
