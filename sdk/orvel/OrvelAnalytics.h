#pragma once
// The log uploader: events queue in memory (at most 1000) and leave in batches of at most 100,
// POSTed as {"__logs__": [records]} to the log service. Sending is paced by a cool-down in game
// time: the first batch 3 s after start-up, then one at the latest every 5 s while items wait,
// and at once after an upload ends. A batch is tried three times, 5 s apart, then dropped.
//
// AddLog from any thread; everything else on the main thread.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/orvel/OrvelLogItem.h"
#include "sdk/orvel/OrvelLogQueue.h"

namespace OrvelNS {

struct StaticInfo;

class OrvelAnalytics {
 public:
  static OrvelAnalytics instance;

  static constexpr const char* kSettingsFile = "LogSettings.json";
  static constexpr const char* kDefaultPostUrl = "http://127.0.0.1:8088/logstores/sdklog/track";

  int maxBatchSize = 100;
  OrvelLogQueue queues;
  size_t maxQueueSize = 1000;
  static constexpr float COOL_DOWN = 5.0f;
  float sendCoolDown = 3.0f;
  std::string postUrl = kDefaultPostUrl;
  std::string chnPostUrl = kDefaultPostUrl;

  // True when queued; false when 1000 items already wait (the item is dropped).
  bool AddLog(OrvelLogItem item);
  // Once per frame, from the facade.
  void UpdateSend(engine::Component& runner);
  void SendOneBatch(engine::Component& runner);
  void SendHttp(engine::Component& runner, const std::vector<OrvelLogItem>& batch);

  // {"__logs__": [...]} of the completed records, in order.
  static std::string BuildBody(const std::vector<OrvelLogItem>& batch, const StaticInfo* info);

  // "LogSettings.json": {"postUrl": "...", "chnPostUrl": "..."}. Returns an error text naming
  // the file and key, empty when fine; a bad or missing file leaves the URLs as they were.
  std::string ApplySettings(const std::string& text);
  void UseChnEndpoint() { postUrl = chnPostUrl; }

  // Uploads started and not yet ended (for tests and the shutdown path).
  int InFlight() const { return _inFlight; }
  // A fresh uploader (a new app run): empty queue, cool-down 3 s, default URLs.
  void Reset();

 private:
  int _inFlight = 0;
};

}  // namespace OrvelNS
