/*
 * Gathers app, device and session details in two stages. BuildWithoutIds fills what needs no
 * device id and fixes the session stamp; AddDeviceIds then reads the ids and joins the device id
 * to that stamp. AddDeviceIds must therefore run on an object that BuildWithoutIds returned, as
 * Build does.
 */
#include "sdk/orvel/StaticInfo.h"

#include <exception>

#include "engine/core/Random.h"
#include "platform/device/AndroidPlugin.h"
#include "platform/device/DeviceInfo.h"
#include "platform/network/NetworkStatus.h"
#include "sdk/orvel/OrvelBase.h"

namespace OrvelNS {

std::string StaticInfo::NetworkName() {
  switch (platform::NetworkStatus::Reachability()) {
    case platform::NetworkReachability::NotReachable:
      return "none";
    case platform::NetworkReachability::ViaLocalArea:
      return "wifi";
    case platform::NetworkReachability::ViaCarrier:
      return "4g";
  }
  // Reached only for a value outside the listed cases.
  return "none";
}

StaticInfo StaticInfo::Build(const std::string& gameName, const std::string& attributionDeviceId) {
  StaticInfo s = BuildWithoutIds(gameName);
  s.AddDeviceIds(attributionDeviceId);
  return s;
}

void StaticInfo::AddDeviceIds(const std::string& attributionDeviceId) {
  using platform::AndroidPlugin;
  deviceid = platform::DeviceInfo::UniqueDeviceId();
  // Each plug-in call has its own try block, so one failure does not stop the later fields from
  // being filled.
  try {
    idfa = AndroidPlugin::CallStaticString(AndroidPlugin::kPluginClass, "getGaid");
  } catch (const std::exception& e) {
    OrvelBase::Log("get idfa catch exception", e.what());
  }
  // Needs deviceid from above: "abc" with the stamp "_1000_42" gives "abc_1000_42".
  sessionId = deviceid + sessionStamp;
  try {
    android_id = AndroidPlugin::SecureSetting("android_id");
  } catch (const std::exception& e) {
    OrvelBase::Log("get android_id catch exception", e.what());
  }
  attrid = attributionDeviceId;
}

StaticInfo StaticInfo::BuildWithoutIds(const std::string& gameName) {
  using platform::AndroidPlugin;
  using platform::DeviceInfo;
  StaticInfo s;
  s.gameName = gameName;
  s.pn = DeviceInfo::PackageId();
  try {
    s.appVersion = AndroidPlugin::CallStaticString(AndroidPlugin::kPluginClass, "getAppVersion");
  } catch (const std::exception& e) {
    OrvelBase::Log("get appversion catch exception", e.what());
  }
  s.platform = "android";
  // Taken here so that the session id carries this moment, however much later the ids are added.
  s.sessionStamp =
      "_" + std::to_string(OrvelBase::GetTimestamp()) + "_" + std::to_string(engine::Random::Range(0, 100));
  s.model = DeviceInfo::DeviceModel();
  s.deviceName = DeviceInfo::DeviceName();
  s.systemVersion = DeviceInfo::OperatingSystem();
  s.network = NetworkName();
  return s;
}

}  // namespace OrvelNS
