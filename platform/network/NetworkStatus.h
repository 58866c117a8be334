#pragma once
// The phone's reachability check, on a desktop: online (reported as a local-area network)
// unless the environment variable TP_NETWORK says "offline" or "carrier", or a test forces a
// state. Thread-safe.

#include <optional>
#include <string_view>

namespace platform {

enum class NetworkReachability { NotReachable, ViaLocalArea, ViaCarrier };

class NetworkStatus {
 public:
  static constexpr const char* kEnvironmentVariable = "TP_NETWORK";

  static NetworkReachability Reachability();
  // Overrides the environment until cleared with std::nullopt.
  static void Force(std::optional<NetworkReachability> state);

  // "offline"/"none" → NotReachable, "carrier"/"4g" → ViaCarrier, anything else (or unset)
  // → ViaLocalArea.
  static NetworkReachability Parse(std::string_view setting);
};

}  // namespace platform
