// Device ids derived from the machine id, the plug-in calls and the network check.

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/crypto/CryptoLibrary.h"
#include "platform/device/AndroidPlugin.h"
#include "platform/device/DeviceInfo.h"
#include "platform/network/NetworkStatus.h"

namespace platform {
namespace {

// Gives each test a folder of its own with a made-up machine id, so the results do not depend on
// the computer running the test.
class DeviceIds : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/device-test-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    // The path is shared by the whole process; clearing it keeps later code from looking for a
    // file in the deleted folder.
    DeviceInfo::SetMachineIdPath({});
    std::filesystem::remove_all(dir);
  }
  // Can be called again within a test: it overwrites the file and sets the path anew, and the ids
  // must then follow the new content.
  void UseMachineId(const std::string& id) {
    std::ofstream(dir / "machine-id") << id << "\n";
    DeviceInfo::SetMachineIdPath(dir / "machine-id");
  }
  std::filesystem::path dir;
};

TEST_F(DeviceIds, AreStablePerMachineDistinctAndNeverTheRawId) {
  const std::string raw = "4f1c0e2a9b8d4c3e8f7a6b5c4d3e2f10";
  UseMachineId(raw);
  const std::string device = DeviceInfo::UniqueDeviceId(), android = DeviceInfo::AndroidId(),
                    gaid = DeviceInfo::AdvertisingId();
  EXPECT_TRUE(std::regex_match(device, std::regex("[0-9a-f]{40}")));
  EXPECT_TRUE(std::regex_match(android, std::regex("[0-9a-f]{16}")));
  EXPECT_TRUE(std::regex_match(gaid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
  // The first 8 characters of the raw id stand for the whole: if any id contained them, part of
  // the machine id would be showing through.
  for (const auto& id : {device, android, gaid}) {
    EXPECT_EQ(id.find(raw.substr(0, 8)), std::string::npos) << id;
  }
  // The shorter id must not simply be the start of the longer one, or anyone holding both could
  // link them.
  EXPECT_NE(device.substr(0, 16), android);
  EXPECT_EQ(DeviceInfo::UniqueDeviceId(), device);  // stable
  UseMachineId("0123456789abcdef0123456789abcdef");
  EXPECT_NE(DeviceInfo::UniqueDeviceId(), device);  // another machine
  EXPECT_NE(DeviceInfo::AndroidId(), android);
}

TEST_F(DeviceIds, AreSha256OfTheLabelAndTheMachineId) {
  UseMachineId("abc");
  // The full digest has 64 hex digits, and the device id below is its first 40. These fixed values
  // guard the derivation: a change to the label or to the way the input is put together would give
  // every machine new ids.
  EXPECT_EQ(DeviceInfo::DerivedHex("device"),
            "ce74ffe5e0f321d644a2f791b3caddaacd87c29ea20916057c884a320246a552");
  EXPECT_EQ(DeviceInfo::UniqueDeviceId(), "ce74ffe5e0f321d644a2f791b3caddaacd87c29e");
  EXPECT_EQ(DeviceInfo::AndroidId(), "7e82fc01ba332703");
  EXPECT_EQ(DeviceInfo::AdvertisingId(), "75b735fb-9016-be41-044c-930fcc79538d");
}

// Each test runs in a process of its own, so the crypto library is not open yet.
TEST_F(DeviceIds, AreEmptyWithoutTheCryptoLibrary) {
  // Once the library is open, setting another name would come too late to make the loading fail.
  if (engine::crypto::CryptoLoaded()) GTEST_SKIP() << "an earlier test of this process opened the library";
  // Has to come before the first id is asked for, because that is what makes the library load.
  engine::crypto::SetCryptoLibraryName("libcrypto-absent.so.3");
  engine::LogCapture log;
  UseMachineId("abc");
  EXPECT_EQ(DeviceInfo::DerivedHex("device"), "");
  EXPECT_EQ(DeviceInfo::UniqueDeviceId(), "");
  EXPECT_EQ(DeviceInfo::AndroidId(), "");
  EXPECT_EQ(AndroidPlugin::CallStaticString(AndroidPlugin::kPluginClass, "getGaid"), "");
  // Several ids were asked for, but the failure is logged once and the ids just come back empty.
  EXPECT_EQ(log.Count("Crypto: cannot open libcrypto-absent.so.3"), 1u);
}

TEST_F(DeviceIds, ThePlugInAnswersItsTwoMethodsAndTheSecureSetting) {
  UseMachineId("abc");
  EXPECT_EQ(AndroidPlugin::CallStaticString(AndroidPlugin::kPluginClass, "getAppVersion"), DeviceInfo::AppVersion());
  EXPECT_EQ(AndroidPlugin::CallStaticString(AndroidPlugin::kPluginClass, "getGaid"), DeviceInfo::AdvertisingId());
  EXPECT_EQ(AndroidPlugin::SecureSetting("android_id"), DeviceInfo::AndroidId());
  // An unknown class, method or setting throws, whereas a missing crypto library gives an empty
  // string; callers have to expect both.
  EXPECT_THROW(AndroidPlugin::CallStaticString("com.other.Class", "getGaid"), std::runtime_error);
  EXPECT_THROW(AndroidPlugin::CallStaticString(AndroidPlugin::kPluginClass, "getSomething"), std::runtime_error);
  EXPECT_THROW(AndroidPlugin::SecureSetting("bluetooth_name"), std::runtime_error);
}

TEST(NetworkCheck, OnlineUnlessTheSettingOrATestSaysOtherwise) {
  // No setting at all counts as a local network, and "NONE" shows that upper case is accepted.
  const std::pair<const char*, NetworkReachability> cases[] = {
      {"", NetworkReachability::ViaLocalArea},       {"wifi", NetworkReachability::ViaLocalArea},
      {"offline", NetworkReachability::NotReachable}, {"NONE", NetworkReachability::NotReachable},
      {"carrier", NetworkReachability::ViaCarrier},   {"4g", NetworkReachability::ViaCarrier},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(NetworkStatus::Parse(text), expected) << text;
  NetworkStatus::Force(NetworkReachability::NotReachable);
  EXPECT_EQ(NetworkStatus::Reachability(), NetworkReachability::NotReachable);
  // An empty optional lifts the forced value, so the environment variable is looked at again.
  NetworkStatus::Force(std::nullopt);
  setenv(NetworkStatus::kEnvironmentVariable, "offline", 1);
  EXPECT_EQ(NetworkStatus::Reachability(), NetworkReachability::NotReachable);
  unsetenv(NetworkStatus::kEnvironmentVariable);
  // The answer changes as soon as the variable is gone, so it is not remembered from the call
  // before.
  EXPECT_EQ(NetworkStatus::Reachability(), NetworkReachability::ViaLocalArea);
}

}  // namespace
}  // namespace platform
