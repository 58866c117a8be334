#pragma once
// The install-attribution service, simulated: after a settable delay of real time it answers the
// conversion data of this install, organic unless a media source is configured. The answer is a
// JSON object text, as the phone's service hands it over; ConversionDataToMap turns it into a map.
//
// Settings (environment, read at Start unless a test set them): TP_ATTRIBUTION_DELAY (seconds,
// default 2), TP_ATTRIBUTION_MEDIA_SOURCE (non-empty makes the install non-organic),
// TP_ATTRIBUTION_CAMPAIGN, TP_ATTRIBUTION_SITE_ID, TP_ATTRIBUTION_FAIL (non-empty: the data
// cannot be obtained and the failure callback gets this text).
//
// Main thread: the answer is delivered by an owner-less real-time timer of the engine given to
// Start, so a paused game still gets it and a stepped test gets it at an exact frame.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

// The callbacks the service calls, each with the service's text.
struct AttributionReceiver {
  std::function<void(const std::string&)> onConversionDataSuccess;
  std::function<void(const std::string&)> onConversionDataFail;
  std::function<void(const std::string&)> onAppOpenAttribution;
  std::function<void(const std::string&)> onAppOpenAttributionFailure;
};

struct AttributionSettings {
  double delaySeconds = 2.0;
  std::string mediaSource;  // empty: organic
  std::string campaign;
  std::string siteId;
  std::string failure;      // non-empty: the conversion data cannot be obtained

  static AttributionSettings FromEnvironment();
};

class AttributionProvider {
 public:
  static AttributionProvider& Shared();

  void SetDebug(bool on) { _debug = on; }
  bool Debug() const { return _debug; }
  void SetCollectAndroidId(bool on) { _collectAndroidId = on; }
  void Init(std::string key, std::string appId, AttributionReceiver receiver);
  // Schedules the answer on `engine`. A second Start in the same run does nothing.
  void Start(engine::Engine& engine);
  // The service's own id of this install (stable per machine).
  std::string GetDeviceId() const;

  // Replaces the environment settings (tests); applies to the next Start.
  void SetSettings(AttributionSettings settings) { _settings = std::move(settings); }
  // Forgets Init/Start, as a new app run would (tests).
  void Reset();

  const std::string& Key() const { return _key; }
  bool Started() const { return _started; }

  // The conversion data text of `settings`.
  static std::string ConversionDataText(const AttributionSettings& settings);
  // Every string member of the JSON object; non-string values as their JSON text. Not an object:
  // an empty map.
  static std::map<std::string, std::string> ConversionDataToMap(const std::string& text);

 private:
  bool _debug = false;
  bool _collectAndroidId = false;
  bool _started = false;
  std::string _key;
  std::string _appId;
  AttributionReceiver _receiver;
  std::optional<AttributionSettings> _settings;
};

}  // namespace platform
