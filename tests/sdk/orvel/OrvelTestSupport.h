#pragma once
// A fresh SDK run for each test: a throwaway streaming-assets folder with the configuration and
// log settings the test writes, a stepped engine, and helpers that let HTTP exchanges finish in
// real time between frames so the game time at which they happen is exact.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TestDriver.h"
#include "platform/ads/AdNetwork.h"
#include "platform/attribution/AttributionProvider.h"
#include "platform/network/NetworkStatus.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/OrvelHttp.h"
#include "tests/sdk/orvel/RecordingServer.h"

namespace OrvelNS::test {

inline const char* kTestConfig = R"({
  "gameName": "trickpuzzle",
  "androidFenwakey": "fenwa-test-key",
  "androidRychannel": "test-channel",
  "androidLumOnKey": "lumon-test-key",
  "androidLumonRewardPlacementId": "rv-unit-1",
  "androidLumonInterstitialPlacementId": "it-unit-1",
  "androidLumonBannePlacementId": "bn-unit-1",
  "adtag": "tag1",
  "debug": true
})";

class OrvelRun : public ::testing::Test {
 protected:
  explicit OrvelRun(double dt = 0.05) : driver(dt) {}

  void SetUp() override {
    Orvel::ResetRunState();
    char tmpl[] = "/tmp/orvel-test-XXXXXX";
    dir = mkdtemp(tmpl);
    OrvelBase::SetStreamingAssetsRoot(dir.string());
    platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
    platform::AttributionSettings attribution;
    attribution.delaySeconds = 1.0;
    platform::AttributionProvider::Shared().SetSettings(attribution);
    platform::AdNetwork::Shared().SetLoadLatency(0.5);
    // Uploads go nowhere unless a test points them at a server.
    PointLogsAt("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/logstores/sdklog/track");
  }
  void TearDown() override {
    // The engine goes first (its objects hold SDK state), then the run's statics.
    DestroyEngineObjects();
    Orvel::ResetRunState();
    OrvelBase::SetStreamingAssetsRoot("");
    platform::NetworkStatus::Force(std::nullopt);
    std::filesystem::remove_all(dir);
  }

  void DestroyEngineObjects() {
    std::vector<engine::GameObject*> roots;
    for (auto* scene : {&driver.engine.PersistentScene(), &driver.engine.ActiveScene()})
      for (const auto& go : scene->Roots()) roots.push_back(go.get());
    for (auto* go : roots) engine::DestroyImmediate(go);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // Log settings pointing both endpoints at `url`.
  void PointLogsAt(const std::string& url, const std::string& chnUrl = "") {
    Write("LogSettings.json", "{\"postUrl\": \"" + url + "\", \"chnPostUrl\": \"" + (chnUrl.empty() ? url : chnUrl) + "\"}");
  }

  // Creates the facade and runs its start-up frame.
  Orvel* StartOrvel(const std::string& config = kTestConfig) {
    if (!config.empty()) Write("OrvelConfig.json", config);
    auto* go = driver.engine.CreateGameObject("Orvel");
    auto* orvel = go->AddComponent<Orvel>();
    Step();
    return orvel;
  }

  // Lets every HTTP exchange in flight finish (real time), then steps one frame.
  void Step() {
    if (auto* pump = driver.engine.GetSubsystem<OrvelHttpPump>()) {
      for (int i = 0; i < 200 && pump->Client().Pending() > 0; ++i) {
        pump->Client().Wait(std::chrono::milliseconds(50));
        pump->Client().Poll();
      }
    }
    driver.StepFrame();
  }
  void StepSeconds(double seconds) {
    const double until = driver.engine.GetTime().RealtimeSinceStartup() + seconds - 1e-9;
    for (int i = 0; i < 1000000 && driver.engine.GetTime().RealtimeSinceStartup() < until; ++i) Step();
  }
  template <class F>
  bool StepUntil(F&& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  double Now() const { return driver.engine.GetTime().ScaledTime(); }

  engine::TestDriver driver;
  std::filesystem::path dir;
};

}  // namespace OrvelNS::test
