#pragma once
// Upload bodies and headers shaped exactly as the analytics client sends them.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server::logs::test {

inline const char* kTrack = "/logstores/sdklog/track";

// `count` records of device `device`, session `session`, log indexes first..first+count-1.
inline std::string Batch(const std::string& device, const std::string& session, int first, int count,
                         const std::string& ev = "heartbeat") {
  nlohmann::ordered_json logs = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i) {
    logs.push_back({{"value", "{\"passTime\":\"" + std::to_string(first + i) + "\"}"},
                    {"ev", ev},
                    {"clientTs", "1797985862"},
                    {"logIndex", std::to_string(first + i)},
                    {"gameName", "trickpuzzle"},
                    {"deviceId", device},
                    {"sessionId", session}});
  }
  return nlohmann::ordered_json{{"__logs__", logs}}.dump();
}

inline std::vector<std::string> Headers(const std::string& body) {
  return {"Content-Type: application/json;charset=utf-8", "x-log-apiversion: 0.6.0",
          "x-log-bodyrawsize: " + std::to_string(body.size())};
}

}  // namespace server::logs::test
