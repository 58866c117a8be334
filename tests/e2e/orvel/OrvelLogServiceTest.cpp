// The SDK in a headless engine against the real log service on an ephemeral loopback port:
// what arrives, batches after an offline spell, and a batch dropped after three failed tries.

#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/e2e/support/Services.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"

namespace OrvelNS {
namespace {

using server::test::ServiceProcess;

// Runs the SDK against a log service that the tests can stop and start again, and compares what
// was sent with what was stored. StartService comes before StartOrvel, so the SDK's first upload
// already has an address. Simulated time then drives heartbeats, uploads and retries. Stored
// records come from the service, while batch sizes and failed tries can be seen only in the
// captured engine log, so a LogCapture has to exist before the traffic it should see.
class OrvelAgainstLogService : public test::OrvelRun {
 protected:
  // Port 0 lets the system pick a free port. The returned pointer refers to an object held by
  // services, so callers must not delete it.
  ServiceProcess* StartService(const std::string& listen = "127.0.0.1:0") {
    ServiceProcess& service = services.StartLogs(listen);
    PointLogsAt(services.LogTrackUrl());
    return &service;
  }
  // The records of every upload the SDK made, from its debug line "<url> <body> <length>".
  static std::vector<std::vector<nlohmann::json>> Uploads(const engine::LogCapture& log,
                                                          const std::string& url) {
    std::vector<std::vector<nlohmann::json>> uploads;
    for (const auto& line : log.Messages()) {
      // The space after the URL belongs to the prefix, so a longer URL that begins the same way
      // does not match.
      if (line.rfind("ss:" + url + " ", 0) != 0) continue;
      std::string rest = line.substr(3 + url.size() + 1);
      // The body may contain spaces itself, so the length is cut off at the last space rather than
      // the first.
      rest = rest.substr(0, rest.rfind(' '));
      auto body = nlohmann::json::parse(rest);
      uploads.emplace_back(body["__logs__"].begin(), body["__logs__"].end());
    }
    return uploads;
  }

  e2e::Services services;
};

TEST_F(OrvelAgainstLogService, GameStartAndHeartbeatsArriveWithTheDeviceRecordAndDenseIndexes) {
  auto service = StartService();
  Orvel* orvel = StartOrvel();
  StepSeconds(36.0);
  EXPECT_EQ(service->Stop(), 0);
  auto records = services.LogRecords();
  ASSERT_FALSE(records.empty());
  std::set<int> indexes;
  std::vector<std::string> heartbeatTimes;
  bool gameStart = false;
  const StaticInfo& info = orvel->staticInfo;
  const std::map<std::string, std::string> device = {
      {"gameName", info.gameName},     {"deviceId", info.deviceid}, {"package", info.pn},
      {"appVersion", info.appVersion}, {"platform", "android"},     {"idfa", info.idfa},
      {"androidId", info.android_id},  {"attrid", info.attrid},     {"sessionId", info.sessionId}};
  for (auto& r : records) {
    indexes.insert(std::stoi(r["logIndex"].get<std::string>()));
    for (auto& [key, value] : device) EXPECT_EQ(r[key], value) << key;
    if (r["ev"] == "game_start") gameStart = true;
    if (r["ev"] == "heartbeat")
      heartbeatTimes.push_back(nlohmann::json::parse(r["value"].get<std::string>())["passTime"]);
  }
  EXPECT_TRUE(gameStart);
  EXPECT_EQ(heartbeatTimes, (std::vector<std::string>{"0", "10", "30"}));
  // Together these three checks prove the indexes dense: no duplicates, a start at 0 and an end at
  // size - 1. Five records must carry exactly 0 to 4.
  EXPECT_EQ(indexes.size(), records.size());
  EXPECT_EQ(*indexes.begin(), 0);
  EXPECT_EQ(*indexes.rbegin(), static_cast<int>(records.size()) - 1);
}

TEST_F(OrvelAgainstLogService, OfflineRecordsWaitThenLeaveInBatchesOfAHundred) {
  auto service = StartService();
  // Forced before the SDK starts, so even game_start has to wait in the queue.
  platform::NetworkStatus::Force(platform::NetworkReachability::NotReachable);
  engine::LogCapture log;
  Orvel* orvel = StartOrvel();
  for (int i = 0; i < 450; ++i) orvel->Log("offline_event", {{"n", std::to_string(i)}});
  StepSeconds(8.0);
  EXPECT_TRUE(services.LogRecords().empty());
  platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
  StepSeconds(4.0);
  EXPECT_EQ(service->Stop(), 0);

  const std::string url = service->Url() + "/logstores/sdklog/track";
  auto uploads = Uploads(log, url);
  // The 450 events plus the SDK's own records make four full batches and a remainder, hence at
  // least five uploads.
  ASSERT_GE(uploads.size(), 5u);
  // Runs on across the batches, so the first four must hold indexes 0 to 399 in order, with no gap
  // where one batch ends.
  int next = 0;
  for (size_t u = 0; u < 4; ++u) {
    ASSERT_EQ(uploads[u].size(), 100u) << u;
    for (auto& r : uploads[u]) EXPECT_EQ(r["logIndex"], std::to_string(next++));
  }
  auto records = services.LogRecords();
  size_t offline = 0;
  for (auto& r : records) offline += r["ev"] == "offline_event";
  EXPECT_EQ(offline, 450u);
}

TEST_F(OrvelAgainstLogService, WithTheServiceDownABatchIsTriedThreeTimesAndDropped) {
  auto service = StartService();
  // Keeps host and port without the scheme, so the service can later return at the address the SDK
  // already uses.
  const std::string listen = service->Url().substr(std::string("http://").size());
  EXPECT_EQ(service->Stop(), 0);  // down before the first upload
  engine::LogCapture log;
  StartOrvel();
  // The first batch (game_start) is tried at about 3, 8 and 13 s, then given up.
  StepSeconds(12.8);
  // Only two tries have failed by 12.8 s; the next second takes in the third, and the drop is
  // logged then.
  EXPECT_EQ(log.Count("ss:send log fail"), 0u);
  StepSeconds(1.0);
  EXPECT_EQ(log.Count("ss:send log fail"), 1u);
  EXPECT_GE(log.Count("fx: http request failed"), 3u);

  service = StartService(listen);  // back on the same port
  StepSeconds(8.0);
  EXPECT_EQ(service->Stop(), 0);
  std::set<std::string> events;
  for (auto& r : services.LogRecords()) events.insert(r["ev"]);
  // Other events must arrive, or the missing game_start below would prove nothing.
  EXPECT_FALSE(events.empty());
  EXPECT_EQ(events.count("game_start"), 0u);  // its batch was dropped
}

}  // namespace
}  // namespace OrvelNS
