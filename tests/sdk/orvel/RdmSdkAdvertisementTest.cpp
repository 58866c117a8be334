// The game's ad service: reward actions, the pause while a full-screen ad shows, the watched
// video counter, availability polling, and the interstitial panel's countdown.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/orvel/AdapterInterface.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"

namespace OrvelNS {
namespace {

class RdmSdkAdvertisementTest : public test::OrvelRun {
 protected:
  platform::AdNetwork& network = platform::AdNetwork::Shared();
  RdmSdkAdvertisement* ads = nullptr;
  int watched = 0;

  // The action and the counter are static, so they are set anew for each test. The ad service is
  // created after the facade has had its start-up frame, then gets a frame of its own.
  void SetUp() override {
    OrvelRun::SetUp();
    RdmSdkAdvertisement::RewardAction = nullptr;
    RdmSdkAdvertisement::watchedVideoCounter = [this] { ++watched; };
    StartOrvel();
    ads = driver.engine.CreateGameObject("Ads")->AddComponent<RdmSdkAdvertisement>();
    Step();
  }
  // Both statics may hold lambdas that capture this fixture or a test's locals. They are cleared
  // before the base class destroys the engine objects, so nothing can call into a finished test.
  void TearDown() override {
    RdmSdkAdvertisement::watchedVideoCounter = nullptr;
    RdmSdkAdvertisement::RewardAction = nullptr;
    OrvelRun::TearDown();
  }
  // Waits up to 400 frames, which is 20 s of game time. A failed ASSERT here leaves only this
  // helper; the calling test goes on.
  void WaitForVideo() { ASSERT_TRUE(StepUntil([&] { return ads->HasRewardVideo(); }, 400)); }
  float TimeScale() { return driver.engine.GetTime().TimeScale(); }
};

TEST_F(RdmSdkAdvertisementTest, AWatchedVideoRunsTheLastActionOnceAndCountsIt) {
  WaitForVideo();
  std::vector<std::string> ran;
  ads->ShowRewardVideo("GetKey", [&] { ran.push_back("first"); });
  // Asked again before a frame has run: the second action replaces the first, and only one video
  // plays.
  ads->ShowRewardVideo("GetKey", [&] { ran.push_back("second"); });
  ASSERT_TRUE(StepUntil([&] { return TimeScale() == 0.0f; }, 10));  // paused while it shows
  // StepSeconds() counts real time since start-up, which goes on while the time scale is 0. A loop
  // on Now() would never end here, because scaled time stands still.
  StepSeconds(3.0);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(ran.empty());
  ASSERT_TRUE(StepUntil([&] { return TimeScale() == 1.0f; }, 400));
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(watched, 1);
  // The action is dropped once it has run, so a later video cannot give the same reward twice.
  EXPECT_FALSE(RdmSdkAdvertisement::RewardAction);
}

TEST_F(RdmSdkAdvertisementTest, AVideoClosedEarlyKeepsTheActionPendingAndResumesTheGame) {
  WaitForVideo();
  engine::LogCapture log;
  bool ran = false;
  ads->ShowRewardVideo("GetKey", [&] { ran = true; });
  ASSERT_TRUE(StepUntil([&] { return TimeScale() == 0.0f; }, 10));
  StepSeconds(2.0);
  network.PressClose();
  ASSERT_TRUE(StepUntil([&] { return TimeScale() == 1.0f; }, 10));
  EXPECT_FALSE(ran);
  EXPECT_EQ(watched, 0);
  // The action stays set after an early close. It captures a local of this test, which is why
  // TearDown() has to clear it.
  EXPECT_TRUE(static_cast<bool>(RdmSdkAdvertisement::RewardAction));
  EXPECT_TRUE(log.Contains("show reward start rv-unit-1"));
  EXPECT_TRUE(log.Contains("show reward close rv-unit-1"));
}

TEST_F(RdmSdkAdvertisementTest, WithoutAReadyVideoNothingHappens) {
  // Only the start-up frames have run, fewer than the 0.5 s a load takes, so no video can be ready
  // yet.
  ASSERT_FALSE(ads->HasRewardVideo());
  bool ran = false;
  ads->ShowRewardVideo("GetKey", [&] { ran = true; });
  StepSeconds(0.3);
  EXPECT_FALSE(network.FullScreen().showing);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(ran);
}

TEST_F(RdmSdkAdvertisementTest, AvailabilityIsPolledEveryThreeSecondsAndAfterEachClose) {
  std::vector<std::pair<double, bool>> changes;
  bool last = ads->isRewardAvailable;
  auto watch = [&](double seconds) {
    const double until = Now() + seconds;
    while (Now() < until) {
      Step();
      // Notes changes only: the assignment inside the call updates the last value seen as it
      // stores the pair.
      if (ads->isRewardAvailable != last) changes.emplace_back(Now(), last = ads->isRewardAvailable);
    }
  };
  watch(7.0);
  // The check at 6 s finds the video still ready and adds no second change.
  ASSERT_EQ(changes.size(), 1u);  // ready after about 1 s, seen at the check after 3 s
  EXPECT_NEAR(changes[0].first, 3.0, 0.2);
  EXPECT_TRUE(ads->isInterAvailable);
  ads->ShowRewardVideo("x", [] {});
  Step();
  network.PressClose();
  // The close is polled at once: no video is ready right after it (the reload takes 0.5 s).
  ASSERT_TRUE(StepUntil([&] { return !ads->isRewardAvailable; }, 5));
}

TEST_F(RdmSdkAdvertisementTest, TheBannerIsShownAtStartAndInterstitialsAreNeverShown) {
  StepSeconds(2.0);
  EXPECT_TRUE(network.Banner().visible);
  ads->HideBanner();
  EXPECT_FALSE(network.Banner().visible);
  // An interstitial must be ready here, or the check below would pass merely because there was
  // nothing to show.
  ASSERT_TRUE(ads->HasInter());
  ads->ShowInter();
  Step();
  EXPECT_FALSE(network.FullScreen().showing);
}

// Stands in for the panel's view and notes each text, and the hiding, with the scaled time at
// which it came.
class RecordingView : public ShowInterPanelView {
 public:
  explicit RecordingView(engine::Engine& e) : engine(e) {}
  void SetCountDownText(const std::string& text) override { steps.emplace_back(text, engine.GetTime().ScaledTime()); }
  void HidePanel() override { steps.emplace_back("hidden", engine.GetTime().ScaledTime()); }
  engine::Engine& engine;
  std::vector<std::pair<std::string, double>> steps;
};

TEST_F(RdmSdkAdvertisementTest, TheInterstitialPanelCountsDownWhenItOpensThenHides) {
  auto view = std::make_shared<RecordingView>(driver.engine);
  const double opened = Now();
  ShowInterPanel::OnShow(*ads, view);
  StepSeconds(2.0);
  ASSERT_EQ(view->steps.size(), 4u);
  // Offsets in seconds from the moment the panel opened. The steps do not come at even intervals,
  // and the last text stays only 0.05 s, a single frame, before the panel hides.
  const std::pair<const char*, double> expected[] = {{"2", 0.3}, {"1", 0.8}, {"0", 1.25}, {"hidden", 1.3}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(view->steps[i].first, expected[i].first);
    EXPECT_NEAR(view->steps[i].second - opened, expected[i].second, 0.06) << i;
  }
  EXPECT_FALSE(network.FullScreen().showing);  // ShowInter() shows nothing
}

}  // namespace
}  // namespace OrvelNS
