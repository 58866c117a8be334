#pragma once
// The start-up record of the SDK: who is asking for the reward configuration.

#include <string>

namespace RdmNS {

enum class RdmStatus : int32_t { NOT_INIT = 0, INITING = 1, RDM_OPEN = 2, RDM_CLOSE = 3 };

struct InitInfo {
  std::string gameId;
  std::string system;
  std::string idfa;
  std::string gameVersion;
  std::string deviceId;
  std::string channel;
  std::string packageName;

  InitInfo() = default;
  // From the ads-and-analytics SDK's device record (its gameName, idfa, appVersion, deviceid and
  // pn) and a channel text (the game passes the attribution network); `system` is "android".
  InitInfo(std::string gameName, std::string idfa_, std::string appVersion, std::string deviceid, std::string pn,
           std::string channel_);
};

}  // namespace RdmNS
