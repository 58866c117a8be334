// The facade's start-up: one live instance, the device and session record, and the debug switch.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "platform/device/AndroidPlugin.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/orvel/OrvelComponents.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"

namespace OrvelNS {
namespace {

class OrvelFacadeTest : public test::OrvelRun {};

TEST_F(OrvelFacadeTest, ASecondFacadeDestroysItselfAndTheFirstStaysLive) {
  Orvel* first = StartOrvel();
  auto* second = driver.engine.CreateGameObject("Orvel2")->AddComponent<Orvel>();
  // The second facade is expected to be destroyed, so it is watched through a handle, which can be
  // asked whether its target is alive; the raw pointer must not be used after the steps.
  engine::Handle<Orvel> secondHandle(second);
  Step();
  Step();
  EXPECT_FALSE(secondHandle.IsAlive());
  EXPECT_EQ(Orvel::instance, first);
  EXPECT_TRUE(first->hasInit);
  // The first survives a scene change.
  driver.engine.LoadSceneNow("next");
  EXPECT_EQ(Orvel::instance, first);
}

// The log is captured from before start-up because the version line is written while the SDK
// initialises.
TEST_F(OrvelFacadeTest, StaticInfoDescribesTheDeviceAndTheSession) {
  engine::LogCapture log;
  Orvel* orvel = StartOrvel();
  const StaticInfo& s = orvel->GetStaticInfo();
  EXPECT_EQ(s.gameName, "trickpuzzle");
  EXPECT_EQ(s.platform, "android");
  EXPECT_EQ(s.network, "wifi");
  EXPECT_EQ(s.uid, "");
  EXPECT_EQ(s.idfv, "");
  EXPECT_FALSE(s.band);
  EXPECT_FALSE(s.appVersion.empty());
  EXPECT_FALSE(s.idfa.empty());
  EXPECT_EQ(s.android_id.size(), 16u);
  EXPECT_EQ(s.attrid, platform::AttributionProvider::Shared().GetDeviceId());
  // The session id begins with the device id and an underscore and ends with an underscore and a
  // random number from 0 to 99, as in "dev_1_2". Searching from the end for the last underscore
  // finds that number even if the device id contains one.
  EXPECT_EQ(s.sessionId.rfind(s.deviceid + "_", 0), 0u);
  const int random = std::stoi(s.sessionId.substr(s.sessionId.rfind('_') + 1));
  EXPECT_GE(random, 0);
  EXPECT_LT(random, 100);
  EXPECT_TRUE(log.Contains("init sdk with v0.3.2 v0.0.8-fenwa quill v3-quill-v20210315"));
  EXPECT_TRUE(OrvelBase::debug);
  // Debug output is on here, and even so the ad key from the configuration must not appear in any
  // line.
  for (const auto& line : log.Messages()) EXPECT_EQ(line.find("lumon-test-key"), std::string::npos) << line;
}

// The ids hashed from the machine are left out until the frame that initialised the SDK has
// been drawn (or until someone asks for the record), and they are the machine's ids.
TEST_F(OrvelFacadeTest, TheHashedIdsJoinTheRecordAfterTheFirstFrameIsDrawn) {
  auto* orvel = driver.engine.CreateGameObject("Orvel")->AddComponent<Orvel>();
  // Writing the file after adding the component is early enough, because the configuration is not
  // read before the first step.
  Write("OrvelConfig.json", test::kTestConfig);
  // "unset" marks that the hook has not run yet. It makes the hook act on the first drawn frame
  // only, and it lets the empty text expected below prove that the hook ran and saw no ids.
  std::string whileDrawing = "unset", askedWhileDrawing;
  engine::HookId hook = driver.engine.AddHook(engine::FramePhase::Render, [&](engine::Engine&) {
    if (whileDrawing != "unset") return;
    // Reads the field directly, and must come before GetStaticInfo: asking for the record fills
    // the ids in, so the other order would hide that they were still missing.
    whileDrawing = orvel->staticInfo.deviceid + orvel->staticInfo.idfa + orvel->staticInfo.android_id;
    askedWhileDrawing = orvel->GetStaticInfo().deviceid;
  });
  Step();
  driver.engine.RemoveHook(hook);
  ASSERT_TRUE(orvel->hasInit);
  EXPECT_EQ(whileDrawing, "");
  const StaticInfo& s = orvel->staticInfo;
  EXPECT_EQ(s.deviceid, platform::DeviceInfo::UniqueDeviceId());
  EXPECT_EQ(askedWhileDrawing, s.deviceid);
  EXPECT_EQ(s.idfa, platform::DeviceInfo::AdvertisingId());
  EXPECT_EQ(s.android_id, platform::DeviceInfo::AndroidId());
  EXPECT_EQ(s.attrid, platform::AttributionProvider::Shared().GetDeviceId());
  // The session id contains the device id, so it too has to be complete once the ids have joined
  // the record.
  EXPECT_EQ(s.sessionId.rfind(s.deviceid + "_", 0), 0u);
}

TEST_F(OrvelFacadeTest, FailingPlugInCallsLeaveTheirFieldsEmpty) {
  platform::AndroidPlugin::SimulateFailure("java.lang.RuntimeException: no activity");
  engine::LogCapture log;
  Orvel* orvel = StartOrvel();
  // Taken back only after start-up, since that is when the plug-in calls are made, and before the
  // checks, so that an early exit does not leave the failure on for later tests.
  platform::AndroidPlugin::SimulateFailure("");
  EXPECT_EQ(orvel->staticInfo.appVersion, "");
  EXPECT_EQ(orvel->staticInfo.idfa, "");
  EXPECT_EQ(orvel->staticInfo.android_id, "");
  EXPECT_TRUE(log.Contains("ss:get appversion catch exception"));
  EXPECT_TRUE(log.Contains("ss:get idfa catch exception"));
}

// Start-up takes the switch from the configuration, but the flag is looked at again for each
// message, so turning it on later works without a restart.
TEST_F(OrvelFacadeTest, TheDebugSwitchGatesTheSdkLog) {
  std::string quiet = test::kTestConfig;
  // 13 is the length of the text being replaced, counting its quotes and the space.
  quiet.replace(quiet.find("\"debug\": true"), 13, "\"debug\": false");
  engine::LogCapture log;
  StartOrvel(quiet);
  StepSeconds(2.0);
  EXPECT_FALSE(OrvelBase::debug);
  for (const auto& line : log.Messages()) EXPECT_NE(line.rfind("ss:", 0), 0u) << line;
  OrvelBase::debug = true;
  OrvelBase::Log("now on");
  EXPECT_TRUE(log.Contains("ss:now on"));
}

TEST_F(OrvelFacadeTest, TheSdkObjectsComeFromASceneFile) {
  // The component types have to be registered before the scene is loaded, because the file refers
  // to them by name.
  engine::RegisterSceneComponents();
  RegisterOrvelComponents();
  Write("OrvelConfig.json", test::kTestConfig);
  std::filesystem::create_directories(dir / "content/scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loader reads it.
  std::ofstream(dir / "content/scenes/start.json") << R"({"objects": [
    {"name": "Orvel", "components": [{"type": "Orvel"}]},
    {"name": "Ads", "components": [{"type": "RdmSdkAdvertisement",
                                    "fields": {"checkAvailableInterval": 1.5}}]}]})";
  engine::ContentLibrary content(driver.engine, dir / "content");
  engine::ContentErrors errors;
  ASSERT_TRUE(content.LoadScene("scenes/start", &errors));
  // Long enough for the ad units to load, at about 1 s, and for the first availability check at
  // 1.5 s.
  StepSeconds(2.0);
  ASSERT_NE(Orvel::instance, nullptr);
  EXPECT_TRUE(Orvel::instance->hasInit);
  ASSERT_NE(RdmSdkAdvertisement::instance, nullptr);
  EXPECT_EQ(RdmSdkAdvertisement::instance->checkAvailableInterval, 1.5f);
  EXPECT_TRUE(RdmSdkAdvertisement::instance->isRewardAvailable);  // polled after 1.5 s
}

}  // namespace
}  // namespace OrvelNS
