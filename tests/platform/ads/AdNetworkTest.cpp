// The simulated ad network driven by hand: loads with latency and fill, the countdown, the reward,
// closing early, events on the worker thread, and the attribution answers.

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/core/TestDriver.h"
#include "platform/ads/AdNetwork.h"
#include "platform/attribution/AttributionProvider.h"

namespace platform {
namespace {

// Collects ad events as short strings, so that a test can compare their order and content in one
// go. The callbacks arrive on another thread than the test, which is why adding and taking both
// hold the mutex.
struct EventLog {
  std::mutex mutex;
  std::vector<std::string> events;
  // Starts true and drops to false at the first event on the main thread. It is also true when
  // nothing was logged, so it means something only next to a check that events did arrive.
  bool allOffMainThread = true;
  // The thread that builds the log counts as the main thread, so the log has to be created on the
  // test's own thread.
  std::thread::id main = std::this_thread::get_id();
  void Add(std::string e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
    if (std::this_thread::get_id() == main) allOffMainThread = false;
  }
  // Hands over the events and leaves the list empty, so each check sees just what happened since
  // the previous Take.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }
};

// The callbacks hold a reference to the log, not a copy, so events land in the caller's object.
// Failures carry their error code after the unit name, as in "loadFailed rv01 204".
AdNetworkEvents Recorder(EventLog& log) {
  AdNetworkEvents e;
  e.onInitialized = [&] { log.Add("initialized"); };
  e.onLoaded = [&](const std::string& u) { log.Add("loaded " + u); };
  e.onLoadFailed = [&](const std::string& u, int c) { log.Add("loadFailed " + u + " " + std::to_string(c)); };
  e.onDisplayed = [&](const std::string& u) { log.Add("displayed " + u); };
  e.onDisplayFailed = [&](const std::string& u, int c) { log.Add("displayFailed " + u + " " + std::to_string(c)); };
  e.onClicked = [&](const std::string& u) { log.Add("clicked " + u); };
  e.onRewardReceived = [&](const std::string& u) { log.Add("reward " + u); };
  e.onHidden = [&](const std::string& u) { log.Add("hidden " + u); };
  e.onImpression = [&](const std::string& u) { log.Add("impression " + u); };
  return e;
}

class AdNetworkTest : public ::testing::Test {
 protected:
  AdNetwork network;
  EventLog log;
  // Uses up the start-up phase: after one second "initialized" has arrived, and Take removes it
  // from the log. Each test therefore begins with an empty log and a load latency of one second.
  void SetUp() override {
    network.Subscribe(AdKind::Rewarded, Recorder(log));
    network.SetLoadLatency(1.0);
    network.Initialize();
    network.Advance(1.0);
    ASSERT_EQ(log.Take(), std::vector<std::string>{"initialized"});
  }
};

TEST_F(AdNetworkTest, LoadsAfterTheLatencyAndOnlyInsideAdvance) {
  network.Load(AdKind::Rewarded, "rv01");
  // Two halves add up to exactly the latency of 1.0, so the load must complete when the time is
  // reached, not at the next step after it.
  network.Advance(0.5);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_FALSE(network.IsReady(AdKind::Rewarded, "rv01"));
  network.Advance(0.5);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"loaded rv01"});
  EXPECT_TRUE(network.IsReady(AdKind::Rewarded, "rv01"));
  // Readiness belongs to the pair of kind and unit: the same unit name asked for as an
  // interstitial is not ready.
  EXPECT_FALSE(network.IsReady(AdKind::Interstitial, "rv01"));
  EXPECT_FALSE(network.GetAdInfo("rv01").networkName.empty());
  EXPECT_TRUE(log.allOffMainThread);
}

TEST_F(AdNetworkTest, TheFillRateDecidesLoadsFromASeededGenerator) {
  // With a fill rate of zero the load still takes its full latency and then ends in a failure with
  // code 204, rather than staying silent.
  network.SetFillRate(0.0);
  network.Load(AdKind::Rewarded, "rv01");
  network.Advance(1.0);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"loadFailed rv01 204"});
  // Loads 20 different units one after another and writes one character for each, '1' for filled
  // and '0' for not. The rate and seed are set first, so the draws start from a known state.
  auto fills = [&](uint64_t seed) {
    network.SetFillRate(0.5);
    network.SetSeed(seed);
    std::string outcome;
    for (int i = 0; i < 20; ++i) {
      network.Load(AdKind::Rewarded, "u" + std::to_string(i));
      network.Advance(1.0);
      outcome += network.IsReady(AdKind::Rewarded, "u" + std::to_string(i)) ? '1' : '0';
    }
    // Throws away the events of the 20 loads, since the outcome is read through IsReady.
    log.Take();
    return outcome;
  };
  const std::string a = fills(7);
  // At a rate of one half both outcomes have to occur among the 20 loads; a rate treated as all or
  // nothing would fail one of these two lines.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

TEST_F(AdNetworkTest, ARewardedVideoGrantsItsRewardWhenTheCountdownEndsThenCloses) {
  network.Load(AdKind::Rewarded, "rv01");
  network.Advance(1.0);
  log.Take();
  network.Show(AdKind::Rewarded, "rv01");
  // A step of zero seconds delivers the waiting events without moving the countdown.
  network.Advance(0.0);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"displayed rv01"});
  // Showing uses up the loaded ad, so the unit needs another Load before its next Show.
  EXPECT_FALSE(network.IsReady(AdKind::Rewarded, "rv01"));
  network.Advance(2.0);
  auto state = network.FullScreen();
  EXPECT_TRUE(state.showing);
  // The video lasts 5 s: 2 s have passed and 3 are left. The next 3 s earn the reward, and one
  // second later the ad hides by itself.
  EXPECT_DOUBLE_EQ(state.secondsLeft, 3.0);
  network.ClickAd();
  network.Advance(3.0);
  // The click was made before the time step, so it comes ahead of the reward even though both are
  // read together.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"clicked rv01", "reward rv01"}));
  EXPECT_TRUE(network.FullScreen().rewardEarned);
  network.Advance(1.0);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"hidden rv01"});
  EXPECT_FALSE(network.FullScreen().showing);
}

TEST_F(AdNetworkTest, ClosingEarlyEarnsNoReward) {
  network.Load(AdKind::Rewarded, "rv01");
  network.Advance(1.0);
  network.Show(AdKind::Rewarded, "rv01");
  // A tenth of a second short of the 5 s countdown, so the reward has not been earned yet.
  network.Advance(4.9);
  network.PressClose();
  // Far beyond the original end, to show that no late reward follows a close.
  network.Advance(10.0);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"loaded rv01", "displayed rv01", "hidden rv01"}));
}

TEST_F(AdNetworkTest, ShowingWhatIsNotReadyFails) {
  network.Show(AdKind::Rewarded, "rv01");
  network.Advance(0.0);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"displayFailed rv01 " + std::to_string(kAdErrorNotReady)});
}

TEST(AdNetworkBanner, ShowsAfterItLoadsWithAnImpression) {
  AdNetwork network;
  EventLog log;
  network.Subscribe(AdKind::Banner, Recorder(log));
  network.SetLoadLatency(0.5);
  network.Initialize();
  network.Advance(0.5);
  network.CreateBanner("bn01");
  // The request comes before the load is done and is kept: the banner turns visible once the 0.5 s
  // latency has passed, with no second ShowBanner.
  network.ShowBanner("bn01");
  EXPECT_FALSE(network.Banner().visible);  // not loaded yet
  network.Advance(0.5);
  EXPECT_TRUE(network.Banner().visible);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"initialized", "loaded bn01", "impression bn01"}));
  network.ClickAd();
  network.HideBanner("bn01");
  network.Advance(0.0);
  EXPECT_FALSE(network.Banner().visible);
  // The click is still reported although the banner was hidden before the step that delivers it,
  // and hiding adds no event of its own.
  EXPECT_EQ(log.Take(), std::vector<std::string>{"clicked bn01"});
}

TEST(AttributionStandIn, AnswersOrganicByDefaultAndTheConfiguredSourceOtherwise) {
  struct Case {
    AttributionSettings settings;
    std::map<std::string, std::string> expected;
  };
  AttributionSettings paid;
  paid.delaySeconds = 0.5;
  paid.mediaSource = "video_network";
  paid.campaign = "winter";
  paid.siteId = "site-7";
  AttributionSettings organic;
  organic.delaySeconds = 0.5;
  const Case cases[] = {
      {organic, {{"af_status", "Organic"}}},
      {paid, {{"af_status", "Non-organic"}, {"media_source", "video_network"}, {"campaign", "winter"}, {"af_siteId", "site-7"}}},
  };
  for (const auto& c : cases) {
    engine::TestDriver driver(0.1);
    AttributionProvider provider;
    std::vector<std::string> answers;
    provider.Init("key", "", AttributionReceiver{[&](const std::string& t) { answers.push_back(t); }, {}, {}, {}});
    // Set after Init but before Start, so the answer uses this row's delay and source.
    provider.SetSettings(c.settings);
    provider.Start(driver.engine);
    driver.engine.GetTime().SetTimeScale(0.0f);  // real time: arrives while the game is paused
    // Frames are 0.1 s long: four make 0.4 s, short of the 0.5 s delay, and two more make 0.6 s.
    // Staying off 0.5 itself keeps the test clear of rounding in the summed steps.
    driver.StepFrames(4);
    EXPECT_TRUE(answers.empty());
    driver.StepFrames(2);
    ASSERT_EQ(answers.size(), 1u);
    auto map = AttributionProvider::ConversionDataToMap(answers[0]);
    // Checks just the listed keys, so further keys in the answer are allowed. A missing key reads
    // as an empty string and fails the comparison.
    for (auto& [k, v] : c.expected) EXPECT_EQ(map[k], v) << k;
  }
  EXPECT_TRUE(AttributionProvider::ConversionDataToMap("not json").empty());
}

}  // namespace
}  // namespace platform
