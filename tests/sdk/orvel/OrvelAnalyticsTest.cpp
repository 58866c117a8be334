// The upload pipeline in stepped game time against a recording server on loopback: the send
// policy, the request, batches while offline, retries and the heartbeat schedule.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/orvel/OrvelHeartbeat.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"
#include "tests/sdk/orvel/RecordingServer.h"

namespace OrvelNS {
namespace {

using test::RecordingServer;

// Returns the array of records in an upload body.
nlohmann::json Logs(const test::RecordedRequest& r) { return nlohmann::json::parse(r.body)["__logs__"]; }

// Counts the bytes that begin a character. UTF-8 continuation bytes have 10 as their top two bits
// and are skipped: "é" is C3 A9, where C3 counts and A9 does not, giving 1.
size_t Utf8Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The log address is set before any test starts the SDK, so the first batch already goes to the
// recording server.
class OrvelUpload : public test::OrvelRun {
 protected:
  RecordingServer server;
  void SetUp() override {
    OrvelRun::SetUp();
    PointLogsAt(server.Url("/logstores/sdklog/track"));
  }
};

TEST_F(OrvelUpload, TheDebugLineOfAnUploadMasksDeviceIds) {
  engine::LogCapture log;
  Orvel* orvel = StartOrvel();
  ASSERT_TRUE(StepUntil([&] { return server.Count() > 0; }, 200));
  const StaticInfo& info = orvel->staticInfo;
  ASSERT_FALSE(info.deviceid.empty());
  std::string line;
  for (const std::string& m : log.Messages()) {
    // Debug lines begin with "ss:"; comparing the find result with 0 accepts only a line that
    // starts with this text. If several match, the last one is kept.
    if (m.find("ss:" + OrvelAnalytics::instance.postUrl + " {\"__logs__\"") == 0) line = m;
  }
  ASSERT_FALSE(line.empty()) << "the debug line stays";
  EXPECT_NE(line.find("\"deviceId\":\"" + info.deviceid.substr(0, 2) + "***\""), std::string::npos) << line;
  for (const std::string& personal : {info.deviceid, info.android_id, info.idfa, info.attrid}) {
    // An id of four characters or fewer is skipped, because such a short text could occur in the
    // line by chance, and an empty one would be found in any line.
    if (personal.size() > 4) EXPECT_EQ(line.find(personal), std::string::npos) << personal << " in " << line;
  }
  EXPECT_EQ(server.Requests()[0].body.find("\"deviceId\":\"" + info.deviceid + "\"") != std::string::npos, true)
      << "the upload itself is unchanged";
}

TEST_F(OrvelUpload, EventsRightAfterStartUpLeaveInOneBatchAfterThreeSeconds) {
  Orvel* orvel = StartOrvel();
  ASSERT_TRUE(orvel->hasInit);
  const double start = Now();
  orvel->Log("one");
  orvel->Log("two", {{"k", "v"}});
  orvel->Log("three");
  ASSERT_TRUE(StepUntil([&] { return server.Count() > 0; }, 200));
  // The three events do not leave one by one: they wait for the same send as the start-up events,
  // about 3 s after start.
  EXPECT_NEAR(Now() - start, 3.0, 0.15);
  auto r = server.Requests()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/logstores/sdklog/track");
  EXPECT_EQ(r.headers["content-type"], "application/json;charset=utf-8");
  EXPECT_EQ(r.headers["x-log-apiversion"], "0.6.0");
  EXPECT_EQ(r.headers["x-log-bodyrawsize"], std::to_string(r.body.size()));
  auto logs = Logs(r);
  std::vector<std::string> events;
  for (auto& record : logs) events.push_back(record["ev"]);
  // game_start and the first heartbeat come first; the three ad units load after 1 s.
  EXPECT_EQ(events, (std::vector<std::string>{"game_start", "heartbeat", "one", "two", "three", "ad_load", "ad_load",
                                              "ad_load"}));
  // The index runs from 0 over the whole session, not per event name, and is sent as text like the
  // other fields.
  for (size_t i = 0; i < logs.size(); ++i) {
    EXPECT_EQ(logs[i]["logIndex"], std::to_string(i));
    EXPECT_EQ(logs[i]["sessionId"], orvel->staticInfo.sessionId);
    EXPECT_EQ(logs[i]["gameName"], "trickpuzzle");
    // Both ids are empty on this platform, and empty values are left out of a record instead of
    // being sent as "".
    EXPECT_FALSE(logs[i].contains("uid"));
    EXPECT_FALSE(logs[i].contains("idfv"));
  }
  // The parameters are JSON text inside a JSON record, so they are compared as a string here and
  // need a second parse below.
  EXPECT_EQ(logs[3]["value"], R"({"k":"v"})");
  auto start_ = nlohmann::json::parse(logs[0]["value"].get<std::string>());
  EXPECT_EQ(start_["version"], "v0.3.2");
  EXPECT_EQ(start_["debug"], "True");
  EXPECT_EQ(start_["attr_name"], "fenwa");
  EXPECT_EQ(start_["attr_version"], "v0.0.8-fenwa");
  EXPECT_EQ(start_["ad_mediation_type"], "quill");
  EXPECT_EQ(start_["ad_mediation_version"], "v3-quill-v20210315");
  EXPECT_EQ(start_["channel"], "test-channel");
  EXPECT_EQ(start_["adtag"], "tag1");
  EXPECT_FALSE(start_.contains("band"));
}

// The text mixes one-byte and multi-byte characters so that the two ways of measuring differ: "東京"
// is 2 characters but 6 bytes. A header that counted characters would be too small.
TEST_F(OrvelUpload, BodyLengthIsAnnouncedInBytes) {
  Orvel* orvel = StartOrvel();
  orvel->Log("named", {{"deviceName", "Téléphone de Zoë — 東京"}});
  ASSERT_TRUE(StepUntil([&] { return server.Count() > 0; }, 200));
  auto r = server.Requests()[0];
  EXPECT_EQ(r.headers["x-log-bodyrawsize"], std::to_string(r.body.size()));
  EXPECT_GT(r.body.size(), Utf8Characters(r.body));
  EXPECT_NE(r.body.find("Téléphone de Zoë — 東京"), std::string::npos);
}

// The queue holds 1000 records and start-up has taken two places, so 998 of the 999 events fit: e0
// to e997 go in and e998 is refused. Index 999, the last one of the tenth batch, is therefore
// e997.
TEST_F(OrvelUpload, OfflineRecordsWaitThenLeaveInBatchesOfAHundredInOrder) {
  platform::NetworkStatus::Force(platform::NetworkReachability::NotReachable);
  Orvel* orvel = StartOrvel();  // game_start and the first heartbeat are queued
  int accepted = 0;
  for (int i = 0; i < 999; ++i) accepted += orvel->Log("e" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(accepted, 998);  // the 1001st record of the queue is dropped
  // Well past the usual 3 s wait, so a send that ignored the network state would have shown, yet
  // still short of the heartbeat at 10 s.
  StepSeconds(8.0);
  EXPECT_EQ(server.Count(), 0u);
  platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
  ASSERT_TRUE(StepUntil([&] { return server.Count() >= 10; }, 400));
  StepSeconds(12.0);  // a heartbeat (at 10 s) and attr_on follow in an eleventh batch
  auto requests = server.Requests();
  ASSERT_GE(requests.size(), 10u);
  // Runs on across the batches, so a lost, repeated or swapped record breaks the check at its
  // place.
  int expected = 0;
  for (size_t b = 0; b < 10; ++b) {
    auto logs = Logs(requests[b]);
    ASSERT_EQ(logs.size(), 100u) << "batch " << b;
    for (auto& record : logs) EXPECT_EQ(record["logIndex"], std::to_string(expected++));
  }
  EXPECT_EQ(Logs(requests[9])[99]["ev"], "e997");
}

// The attempts are expected at about 3, 8 and 13 s. Watching until 30 s leaves room for a fourth
// one to show itself.
TEST_F(OrvelUpload, AFailingBatchIsTriedThreeTimesFiveSecondsApartThenDropped) {
  server.SetStatus(500);
  engine::LogCapture log;
  StartOrvel();
  // Later batches may start while the first one is retrying: follow the one with game_start.
  auto firstBatchAttempts = [&] {
    size_t n = 0;
    for (auto& r : server.Requests()) n += r.body.find("\"ev\":\"game_start\"") != std::string::npos;
    return n;
  };
  std::vector<double> times;
  for (int i = 0; i < 2000 && Now() < 30.0; ++i) {
    size_t before = firstBatchAttempts();
    Step();
    // The time is noted in the step in which the count grew, so its precision is one step.
    if (firstBatchAttempts() > before) times.push_back(Now());
  }
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 3.0, 0.2);
  EXPECT_NEAR(times[1] - times[0], 5.0, 0.1);
  EXPECT_NEAR(times[2] - times[1], 5.0, 0.1);
  EXPECT_TRUE(log.Contains("ss:send log fail"));
  EXPECT_TRUE(log.Contains("fx: http request failed"));
  // Once the service is back, the dropped batch does not come again.
  server.SetStatus(200);
  const size_t failed = server.Count();
  // Waits for any request after the service is back, which shows that sending goes on after a
  // dropped batch. The 20 s that follow would cover several more 5 s retry gaps.
  ASSERT_TRUE(StepUntil([&] { return server.Count() > failed; }, 400));
  StepSeconds(20.0);
  EXPECT_EQ(firstBatchAttempts(), 3u);
}

// Both addresses are set, each to its own server, so the test sees where the batch went and also
// that nothing went to the usual one.
TEST_F(OrvelUpload, TheChnSwitchSendsToTheAlternativeEndpoint) {
  RecordingServer chn;
  PointLogsAt(server.Url("/logstores/sdklog/track"), chn.Url("/logstores/sdklog/track"));
  engine::LogCapture log;
  std::string config = test::kTestConfig;
  // Puts the switch right after the opening brace, so the rest of the test configuration stays as
  // it is.
  config.insert(config.find('{') + 1, "\"chn\": true,");
  StartOrvel(config);
  EXPECT_TRUE(log.Contains("set to upload log to chn"));
  ASSERT_TRUE(StepUntil([&] { return chn.Count() > 0; }, 200));
  EXPECT_EQ(server.Count(), 0u);
}

TEST_F(OrvelUpload, WithoutAConfigurationNothingStarts) {
  engine::LogCapture log;
  Orvel* orvel = StartOrvel("");
  EXPECT_TRUE(log.Contains("Orvel fail to get any config from file or code"));
  EXPECT_FALSE(orvel->hasInit);
  StepSeconds(5.0);
  EXPECT_EQ(server.Count(), 0u);
  // Not even game_start is queued, so nothing is left over that could be sent later.
  EXPECT_EQ(OrvelAnalytics::instance.queues.Count(), 0u);
}

// An empty component that gives the retry sender something to run on.
struct RetryProbe : engine::Component {};

TEST_F(OrvelUpload, TheRetrySenderReportsHowItEnded) {
  struct Case {
    int status;
    bool accept;
    int attempts;
    bool ok;
    std::string failMessage;
  };
  // A 200 answer can still fail: in the second case the accept callback refuses the body, which is
  // retried like an HTTP error. In the third the callback would accept, but the status 503
  // decides.
  const Case cases[] = {
      {200, true, 1, true, ""},
      {200, false, 3, false, "http is success but parse erorr and retry time is limited"},
      {503, true, 3, false, "retry time is limited 503 HTTP/1.1 503"},
  };
  auto* runner = driver.engine.CreateGameObject("Runner")->AddComponent<RetryProbe>();
  for (const auto& c : cases) {
    RecordingServer target;
    target.SetStatus(c.status);
    // Stays empty until the sender ends, which tells "still running" from "ended with false".
    std::optional<bool> last;
    std::string failMessage;
    int64_t failCode = 0;
    HttpBean bean;
    bean.method = HttpMethod::POST;
    bean.url = target.Url("/x");
    bean.rawbody = "{}";
    // The callbacks hold references to locals of this round, so the sender has to end before the
    // round does; the wait below sees to that.
    OrvelBase::HttpSendWithRetry(
        *runner, bean, 3, 5.0f, [&](const std::string&) { return c.accept; },
        [&](int64_t code, const std::string& m) {
          failCode = code;
          failMessage = m;
        },
        [&](bool ok) { last = ok; });
    ASSERT_TRUE(StepUntil([&] { return last.has_value(); }, 1000)) << c.status;
    EXPECT_EQ(static_cast<int>(target.Count()), c.attempts) << c.status;
    EXPECT_EQ(*last, c.ok);
    EXPECT_EQ(failMessage, c.failMessage);
    if (!c.ok) {
      // Both kinds of failure report -1; the HTTP status appears only in the message.
      EXPECT_EQ(failCode, -1);
    }
  }
}

class OrvelHeartbeatSchedule : public test::OrvelRun {
 protected:
  OrvelHeartbeatSchedule() : OrvelRun(0.25) {}
};

TEST_F(OrvelHeartbeatSchedule, DoublesFromTenSecondsUpToFiveMinutes) {
  platform::NetworkStatus::Force(platform::NetworkReachability::NotReachable);  // keep them queued
  StartOrvel();
  StepSeconds(1300.0);
  std::vector<int> passTimes;
  for (auto& item : OrvelAnalytics::instance.queues.TakeFront(1000)) {
    if (*item.Find("ev") != "heartbeat") continue;
    passTimes.push_back(std::stoi(nlohmann::json::parse(*item.Find("value"))["passTime"].get<std::string>()));
  }
  // The gaps are 10, 20, 40, 80, 160 and 320 s, then 300 s each: doubling passes the limit once,
  // and after that the gap is held at five minutes. The next heartbeat would be due at 1530 s,
  // after the 1300 s stepped here.
  EXPECT_EQ(passTimes, (std::vector<int>{0, 10, 30, 70, 150, 310, 630, 930, 1230}));
}

// The schedule follows game time. With a time scale of 0 the further 100 s add nothing to it, so
// the heartbeat due at 10 s does not come and only the one from start-up is queued.
TEST_F(OrvelHeartbeatSchedule, StopsWhileTheGameIsPaused) {
  platform::NetworkStatus::Force(platform::NetworkReachability::NotReachable);
  StartOrvel();
  StepSeconds(5.0);
  driver.engine.GetTime().SetTimeScale(0.0f);
  StepSeconds(100.0);
  size_t heartbeats = 0;
  for (auto& item : OrvelAnalytics::instance.queues.TakeFront(1000)) heartbeats += *item.Find("ev") == "heartbeat";
  EXPECT_EQ(heartbeats, 1u);
}

}  // namespace
}  // namespace OrvelNS
