/*
 * Simulates an install-attribution service. Init stores the callbacks, Start fixes the settings
 * and schedules one answer on the engine's timers, and the answer goes either to the failure
 * callback or, as JSON text, to the success callback. The pending answer works on copies, so a
 * later Init, SetSettings or Reset does not change it.
 */
#include "platform/attribution/AttributionProvider.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/device/DeviceInfo.h"

namespace platform {
namespace {

// An unset variable and an empty one both give "", so callers cannot tell them apart.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

AttributionSettings AttributionSettings::FromEnvironment() {
  AttributionSettings s;
  std::string delay = Env("TP_ATTRIBUTION_DELAY");
  if (!delay.empty()) {
    char* end = nullptr;
    double d = std::strtod(delay.c_str(), &end);
    // The whole text must be a number: "2.5" is taken, while "2s", "-1" and "nan" are refused with
    // a warning and the default delay stays.
    if (end && *end == '\0' && d >= 0.0) {
      s.delaySeconds = d;
    } else {
      engine::Log::Warning("TP_ATTRIBUTION_DELAY: expected seconds (a number of 0 or more), got " + delay);
    }
  }
  s.mediaSource = Env("TP_ATTRIBUTION_MEDIA_SOURCE");
  s.campaign = Env("TP_ATTRIBUTION_CAMPAIGN");
  s.siteId = Env("TP_ATTRIBUTION_SITE_ID");
  s.failure = Env("TP_ATTRIBUTION_FAIL");
  return s;
}

AttributionProvider& AttributionProvider::Shared() {
  static AttributionProvider provider;
  return provider;
}

void AttributionProvider::Init(std::string key, std::string appId, AttributionReceiver receiver) {
  _key = std::move(key);
  _appId = std::move(appId);
  _receiver = std::move(receiver);
}

void AttributionProvider::Reset() {
  _debug = false;
  _collectAndroidId = false;
  _started = false;
  _key.clear();
  _appId.clear();
  _receiver = {};
  _settings.reset();
}

std::string AttributionProvider::GetDeviceId() const {
  // The service's ids look like "<ms timestamp>-<digits>"; ours derive from the machine.
  std::string h = DeviceInfo::DerivedHex("attribution");
  // Twelve hex digits are 48 bits, cut to at most 13 decimal digits; the next fifteen are 60 bits
  // and fit in 64. The parts are not zero-padded, and the hex text needs more than 12 characters,
  // or stoull throws on an empty part.
  uint64_t a = std::stoull(h.substr(0, 12), nullptr, 16) % 10000000000000ULL;
  uint64_t b = std::stoull(h.substr(12, 15), nullptr, 16) % 10000000000000000000ULL;
  return std::to_string(a) + "-" + std::to_string(b);
}

std::string AttributionProvider::ConversionDataText(const AttributionSettings& settings) {
  // The ordered type keeps insertion order, so equal settings give the same text.
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  if (settings.mediaSource.empty()) {
    data["af_status"] = "Organic";
    data["af_message"] = "organic install";
    data["is_first_launch"] = "true";
  } else {
    data["af_status"] = "Non-organic";
    data["media_source"] = settings.mediaSource;
    data["campaign"] = settings.campaign;
    data["af_siteId"] = settings.siteId;
    data["is_first_launch"] = "true";
  }
  return data.dump();
}

std::map<std::string, std::string> AttributionProvider::ConversionDataToMap(const std::string& text) {
  std::map<std::string, std::string> out;
  // Exceptions are turned off: malformed text gives a discarded value, which is not an object and
  // so ends in the empty map.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return out;
  // Strings are taken raw because dump would add quotes; a number 3 becomes "3".
  for (auto& [key, value] : json.items()) out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return out;
}

void AttributionProvider::Start(engine::Engine& engine) {
  if (_started) return;
  _started = true;
  AttributionSettings settings = _settings ? *_settings : AttributionSettings::FromEnvironment();
  if (_debug) engine::Log::Debug("attribution: start, answer in " + std::to_string(settings.delaySeconds) + " s");
  // The receiver is copied into the timer: its callbacks hold handles of their own.
  AttributionReceiver receiver = _receiver;
  engine.Timers().Schedule(
      settings.delaySeconds,
      [receiver, settings] {
        // A failure text takes precedence over any media source, and only one of the two callbacks
        // can run.
        if (!settings.failure.empty()) {
          if (receiver.onConversionDataFail) receiver.onConversionDataFail(settings.failure);
          return;
        }
        if (receiver.onConversionDataSuccess) receiver.onConversionDataSuccess(ConversionDataText(settings));
      },
      {.loop = false, .clock = engine::TimeKind::Realtime, .owner = {}});
}

}  // namespace platform
