// The ad adapter over the simulated network: unit checks, load back-off, the reward flag, the
// reload after a show, the banner, and the game's listeners called on the main thread one frame
// after the network's worker raised the event.

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/ads/AdOverlay.h"
#include "sdk/orvel/AdapterInterface.h"
#include "sdk/orvel/BaseListeners.h"
#include "sdk/orvel/QuillAdapter.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"

namespace OrvelNS {
namespace {

// One listener call as it arrived. The frame and thread are taken at the moment of the call, so a
// test can check order, timing and thread afterwards.
struct Call {
  std::string what;
  std::string unit;
  bool isReward = false;
  uint64_t frame = 0;
  bool onMainThread = false;
};

class RewardProbe : public OrvelRewardedVideoListener {
 public:
  // The constructing thread counts as the main thread, so build the probe in the test body. Built
  // on a worker, it would turn every onMainThread answer around.
  explicit RewardProbe(engine::Engine& e) : _engine(e), _main(std::this_thread::get_id()) {}
  std::vector<Call> calls;
  void Note(std::string what, const std::string& unit, bool isReward = false) {
    calls.push_back({std::move(what), unit, isReward, _engine.GetTime().FrameCount(), std::this_thread::get_id() == _main});
  }
  void onRewardedVideoAdPlayStart(const std::string& u, CallbackInfoPtr) override { Note("start", u); }
  void onRewardedVideoAdPlayFail(const std::string& u, const std::string&, const std::string&) override { Note("fail", u); }
  void onRewardedVideoAdPlayClosed(const std::string& u, bool r, CallbackInfoPtr) override { Note("closed", u, r); }
  void onRewardedVideoAdPlayClicked(const std::string& u, CallbackInfoPtr) override { Note("clicked", u); }

 private:
  engine::Engine& _engine;
  std::thread::id _main;
};

class QuillAdapterTest : public test::OrvelRun {
 protected:
  platform::AdNetwork& network = platform::AdNetwork::Shared();
  // The 9 is the length of "rv-unit-1". The placeholder must stay in kTestConfig: if find() misses
  // it, replace() throws std::out_of_range.
  std::string WithRewardUnit(const std::string& unit) {
    std::string c = test::kTestConfig;
    c.replace(c.find("rv-unit-1"), 9, unit);
    return c;
  }
  // Game time of every load request of `unit`, read from the debug log.
  std::vector<double> LoadTimes(engine::LogCapture& log, const std::string& line, double seconds) {
    std::vector<double> times;
    // Counting starts at zero, so matching lines logged before the call get the time of the first
    // step here. Callers that want only new requests clear the log first. Two requests in one
    // frame give two equal times.
    size_t seen = 0;
    const double until = Now() + seconds;
    while (Now() < until) {
      Step();
      size_t now = log.Count(line);
      for (; seen < now; ++seen) times.push_back(Now());
    }
    return times;
  }
};

TEST_F(QuillAdapterTest, AThreeCharacterRewardUnitIsIgnored) {
  engine::LogCapture log;
  StartOrvel(WithRewardUnit("rv1"));
  StepSeconds(3.0);
  EXPECT_FALSE(OrvelAd::Instance().HasReward());
  // No request is even logged, so the FAILED below comes from the check of the unit and not from
  // the network.
  EXPECT_FALSE(log.Contains("[reward]try to load reward"));
  EXPECT_TRUE(OrvelAd::Instance().HasInterstitial());  // the other units still load
  EXPECT_EQ(OrvelAd::Instance().GetLoadingStatusSummary(),
            (std::map<std::string, std::string>{{"reward", "FAILED"}, {"inter", "SUCCESS"}, {"banner", "SUCCESS"}}));
}

TEST_F(QuillAdapterTest, WithoutAnAdKeyNothingLoads) {
  engine::LogCapture log;
  std::string c = test::kTestConfig;
  // Renames the key only; the 17 characters are the name with both quotes. The value stays in
  // place and the JSON stays valid, so the SDK sees a configuration with no ad key.
  c.replace(c.find("\"androidLumOnKey\""), 17, "\"unusedKey\"");
  StartOrvel(c);
  StepSeconds(2.0);
  EXPECT_TRUE(log.Contains("ss:skip init quill"));
  EXPECT_FALSE(network.Initialized());
  EXPECT_FALSE(OrvelAd::Instance().HasReward());
}

TEST_F(QuillAdapterTest, FailedLoadsBackOffExponentiallyUpToAMinuteAndSuccessResets) {
  // With no latency, the gap between two requests is the retry delay alone.
  network.SetLoadLatency(0.0);
  network.SetFillRate(0.0);
  engine::LogCapture log;
  StartOrvel();
  const std::string line = "ss:[reward]try to load reward rv-unit-1";
  // The expected gaps add up to 190 s and the next retry would come at 254 s, so 250 s holds
  // exactly the eight loads that make seven gaps.
  auto times = LoadTimes(log, line, 250.0);  // from the first load on
  ASSERT_GE(times.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  // The game steps 0.05 s at a time, so a retry can land up to one frame late; 0.06 allows for
  // that.
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.06) << i;
  EXPECT_TRUE(log.Contains("ss:[BaseRewardListener]onRewardedVideoAdLoadFail rv-unit-1 204 "));

  network.SetFillRate(1.0);
  log.Clear();
  // No wait is longer than 64 s, so 70 s is sure to include the pending retry.
  times = LoadTimes(log, line, 70.0);  // the pending retry loads, and succeeds
  ASSERT_EQ(times.size(), 1u);
  EXPECT_TRUE(OrvelAd::Instance().HasReward());
  auto& quill = dynamic_cast<QuillAdapter&>(OrvelAd::Instance());
  EXPECT_EQ(quill.rewardCon.retryAttempt.load(), 0);
  // The video is already loaded and can still be shown; only the reload after it fails.
  network.SetFillRate(0.0);
  OrvelAd::Instance().ShowReward("wheel");
  Step();
  network.PressClose();  // the reload after the show fails: the first retry waits 2 s again
  log.Clear();
  times = LoadTimes(log, line, 3.0);
  // The reload comes right after the close and its retry 2 s later. The next one would wait 4 s
  // more, outside the 3 s window. A counter that had not been reset would give a longer first
  // wait.
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[1] - times[0], 2.0, 0.06);
}

TEST_F(QuillAdapterTest, TheRewardFlagFollowsWhetherTheCountdownEndedAndEveryCloseReloads) {
  auto probe = std::make_shared<RewardProbe>(driver.engine);
  engine::LogCapture log;
  StartOrvel();
  OrvelAd::Instance().SetOrvelRewardedVideoListener(probe);
  ASSERT_TRUE(StepUntil([] { return OrvelAd::Instance().HasReward(); }, 200));

  OrvelAd::Instance().ShowReward("wheel");
  StepSeconds(2.0);
  // Counted while the ad is showing, so the comparison below sees only the load that the close
  // causes.
  const size_t loadsBefore = log.Count("ss:[reward]try to load reward");
  network.PressClose();  // before the end of the countdown
  StepUntil([&] { return probe->calls.size() >= 2; }, 10);
  EXPECT_EQ(log.Count("ss:[reward]try to load reward"), loadsBefore + 1);  // at once
  ASSERT_TRUE(StepUntil([] { return OrvelAd::Instance().HasReward(); }, 200));
  OrvelAd::Instance().ShowReward("wheel");
  StepSeconds(7.0);  // countdown, reward, then the ad closes by itself

  // Two shows give exactly a start and a close each. The ASSERT also guards the indexing below.
  ASSERT_EQ(probe->calls.size(), 4u);
  EXPECT_EQ(probe->calls[0].what, "start");
  EXPECT_EQ(probe->calls[1].what, "closed");
  EXPECT_FALSE(probe->calls[1].isReward);
  EXPECT_EQ(probe->calls[2].what, "start");
  EXPECT_EQ(probe->calls[3].what, "closed");
  EXPECT_TRUE(probe->calls[3].isReward);
  for (auto& c : probe->calls) {
    EXPECT_TRUE(c.onMainThread) << c.what;
    EXPECT_EQ(c.unit, "rv-unit-1");
  }
  EXPECT_TRUE(log.Contains("ss:[BaseRewardListener]Reward play close!rv-unit-1 False"));
  EXPECT_TRUE(log.Contains("ss:[BaseRewardListener]Reward play close!rv-unit-1 True"));
}

TEST_F(QuillAdapterTest, GameListenersRunOnTheMainThreadOneFrameAfterTheDispatcherTakesTheEvent) {
  StartOrvel();
  auto probe = std::make_shared<RewardProbe>(driver.engine);
  BaseRewardListener base;
  base.SetListener(probe);
  // Calls the base listener straight from another thread, as the network's worker would, with no
  // ad involved.
  std::thread worker([&] { base.onRewardedVideoAdPlayClicked("u1", std::make_shared<QuillCallback>("u1", "net")); });
  // Joining first makes sure the event has been handed over before the next frame begins.
  // Otherwise the frame counts below would depend on thread timing.
  worker.join();
  const uint64_t raisedAt = driver.engine.GetTime().FrameCount();
  Step();  // the dispatcher starts the forwarding routine, which yields
  EXPECT_TRUE(probe->calls.empty());
  Step();
  ASSERT_EQ(probe->calls.size(), 1u);
  // Raised at frame 10, for example, the event is picked up in frame 11 and reaches the game in
  // frame 12.
  EXPECT_EQ(probe->calls[0].frame, raisedAt + 2);
  EXPECT_TRUE(probe->calls[0].onMainThread);
}

TEST_F(QuillAdapterTest, ShownAndClickedAdsAreLoggedWithTheServingNetwork) {
  // Forced offline before the start, so the logged events stay in the queue, where the test takes
  // them out itself.
  platform::NetworkStatus::Force(platform::NetworkReachability::NotReachable);
  StartOrvel();
  ASSERT_TRUE(StepUntil([] { return OrvelAd::Instance().HasReward(); }, 200));
  OrvelAd::Instance().ShowReward("wheel");
  Step();
  network.ClickAd();
  StepSeconds(0.5);
  std::vector<nlohmann::json> shows;
  for (auto& item : OrvelAnalytics::instance.queues.TakeFront(1000)) {
    const std::string ev = *item.Find("ev");
    // The "value" field is itself JSON text and needs a second parse. It is read only for the two
    // ad events, as other events may carry something else.
    if (ev == "ad_show" || ev == "ad_click") shows.push_back(nlohmann::json::parse(*item.Find("value")));
  }
  // One show and one click. Both must carry the same unit and network fields, so the loop below
  // does not tell them apart.
  ASSERT_EQ(shows.size(), 2u);
  for (auto& v : shows) {
    EXPECT_EQ(v["adtype"], "reward");
    EXPECT_EQ(v["unitId"], "rv-unit-1");
    EXPECT_EQ(v["adsource_id"], "rv-unit-1");
    EXPECT_EQ(v["mediationType"], "quill");
    EXPECT_FALSE(v["network_firm_id"].get<std::string>().empty());
    EXPECT_EQ(v["network_placement_id"], "");
  }
}

TEST_F(QuillAdapterTest, TheBannerShowsAtTheBottomWhateverPositionIsAsked) {
  StartOrvel();
  StepSeconds(2.0);
  // Asks for the top on purpose; the layout checks below still expect the bottom.
  OrvelAd::Instance().ShowOrReShowBanner(BannerPos::TOP);
  Step();
  auto banner = network.Banner();
  EXPECT_TRUE(banner.visible);
  EXPECT_EQ(banner.unit, "bn-unit-1");
  EXPECT_EQ(banner.backgroundRgb, 0xFFFFFFu);
  auto layout = platform::ComputeAdOverlayLayout(1080, 1920);
  // The banner's lower edge meets the screen's: with a height of 178 it starts at y = 1742 on a
  // 1920 pixel high screen.
  EXPECT_EQ(layout.banner.y + layout.banner.h, 1920);
  EXPECT_EQ(layout.banner.w, 1070);
  EXPECT_EQ(layout.banner.h, 178);
  OrvelAd::Instance().HideBanner();
  EXPECT_FALSE(network.Banner().visible);
}

TEST(QuillRetryDelay, DoublesFromTwoAndStopsAtSixtyFour) {
  // Attempts count from 1. Attempt 6 reaches 64 s; attempt 7 would double to 128 s without the
  // cap, and 20 shows that large counts stay at 64 too.
  const int attempts[] = {1, 2, 3, 4, 5, 6, 7, 20};
  const double delays[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (size_t i = 0; i < std::size(attempts); ++i) EXPECT_EQ(RetryDelaySeconds(attempts[i]), delays[i]);
}

}  // namespace
}  // namespace OrvelNS
