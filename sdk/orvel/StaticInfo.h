#pragma once
// Device and session information carried by every analytics record and by the reward-rules
// SDK's start-up record. Built once per run; the session id changes at every start.

#include <optional>
#include <string>

namespace OrvelNS {

struct StaticInfo {
  std::string gameName;
  std::string pn;
  std::string appVersion;
  std::string deviceid;
  std::string platform;
  std::string idfa;
  std::string uid;
  std::string sessionId;
  std::string idfv;
  std::string android_id;
  std::string attrid;
  std::optional<std::string> band;  // never filled
  std::string model;
  std::string deviceName;
  std::string systemVersion;
  std::string network;  // "none", "wifi" or "4g"

  // The session's timestamp and random part, taken by Build: the session id is the device id
  // and this.
  std::string sessionStamp;

  // Asks the device and the plug-in; a failing plug-in call leaves its field empty.
  static StaticInfo Build(const std::string& gameName, const std::string& attributionDeviceId);
  // All but the ids hashed from the machine (deviceid, idfa, android_id, attrid and the
  // sessionId built on deviceid): AddDeviceIds adds
  // them later, so that the hashing library is not set up before the first frame.
  static StaticInfo BuildWithoutIds(const std::string& gameName);
  void AddDeviceIds(const std::string& attributionDeviceId);
  // "none", "wifi" or "4g" for the current reachability.
  static std::string NetworkName();
};

}  // namespace OrvelNS
