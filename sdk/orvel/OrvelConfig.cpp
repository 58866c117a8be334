/*
 * Turns the JSON text of the configuration file into an OrvelConfig and hands it to the
 * application. GetConfig starts the read; when the text arrives, ParseFileContent yields a full
 * configuration or none, the optional loader may replace that result, and the stored callback
 * receives it. Loader and callback are static slots, and the screen-width source behind the banner
 * defaults has a mutex of its own.
 */
#include "sdk/orvel/OrvelConfig.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "sdk/orvel/OrvelBase.h"

namespace OrvelNS {
namespace {

std::mutex g_screenMutex;
std::function<int()> g_screenWidth;

// Prefixes an error with file and key, for example: OrvelConfig.json: "chn": expected true or
// false, got 1.
std::string Where(const char* key) { return std::string(OrvelConfig::fileName) + ": \"" + key + "\": "; }

std::optional<std::string> Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(Where(key) + "expected a text, got " + it->dump());
  return it->get<std::string>();
}

// Returns none for an absent key, null or a value below 1, so 0 and -5 select the default size.
// 2147483648 throws because it exceeds 32 signed bits, and 320.0 throws because the JSON library
// stores it as floating point.
std::optional<int32_t> Number(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer())
    throw std::runtime_error(Where(key) + "expected a whole number, got " + it->dump());
  // The parser stores non-negative integers as unsigned, so they are range-checked as uint64_t
  // before narrowing; negative ones take the signed path below.
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw std::runtime_error(Where(key) + "expected a number of 32 bits, got " + it->dump());
    return v >= 1 ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
  }
  auto v = it->get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw std::runtime_error(Where(key) + "expected a number of 32 bits, got " + it->dump());
  return v >= 1 ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
}

bool Flag(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw std::runtime_error(Where(key) + "expected true or false, got " + it->dump());
  return it->get<bool>();
}

std::string Show(const std::optional<std::string>& v) { return v ? *v : std::string("(none)"); }

}  // namespace

void OrvelConfig::SetScreenWidthSource(std::function<int()> source) {
  std::lock_guard lock(g_screenMutex);
  g_screenWidth = std::move(source);
}

int OrvelConfig::ScreenWidth() {
  // Held during the call to the source, which must therefore not call ScreenWidth or
  // SetScreenWidthSource.
  std::lock_guard lock(g_screenMutex);
  return g_screenWidth ? g_screenWidth() : 1080;
}

int32_t OrvelConfig::GetBannerWidth() const { return bannerWidth ? *bannerWidth : ScreenWidth() - 10; }

// At a screen width of 1080 the default is 1070 / 6 = 178.
int32_t OrvelConfig::GetBannerHeight() const { return bannerHeight ? *bannerHeight : (ScreenWidth() - 10) / 6; }

std::string OrvelConfig::Summary() const {
  return "gameName=" + Show(gameName) + " channel=" + Show(ryChannel) + " reward=" + Show(rewardPlacementId) +
         " interstitial=" + Show(interstitialPlacementId) + " banner=" + Show(bannePlacementId) + " " +
         std::to_string(GetBannerWidth()) + "x" + std::to_string(GetBannerHeight()) +
         " chn=" + (chn ? "true" : "false") + " adtag=" + Show(adtag) + " debug=" + (debug ? "true" : "false");
}

std::optional<OrvelConfig> OrvelConfig::ParseFileContent(const std::string& text) {
  if (text.empty()) {
    engine::Log::Info("Orvel fail to read config file");
    return std::nullopt;
  }
  // The parser and the helpers throw on bad input; catching here turns that into none, so these
  // errors do not escape into the read routine's callback.
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error(std::string(fileName) + ": expected a JSON object at the top");
    OrvelConfig c;
    c.gameName = Text(j, "gameName");
    c.adjustAppkey = Text(j, "androidAdjustAppkey");
    c.fenwaKey = Text(j, "androidFenwakey");
    c.ryKey = Text(j, "androidRykey");
    c.ryChannel = Text(j, "androidRychannel");
    c.appleid = "";
    c.lumonAppid = Text(j, "androidLumOnAppid");
    c.lumonKey = Text(j, "androidLumOnKey");
    c.rewardPlacementId = Text(j, "androidLumonRewardPlacementId");
    c.interstitialPlacementId = Text(j, "androidLumonInterstitialPlacementId");
    c.bannePlacementId = Text(j, "androidLumonBannePlacementId");
    c.bannerWidth = Number(j, "bannerWidth");
    c.bannerHeight = Number(j, "bannerHeight");
    c.chn = Flag(j, "chn");
    c.adtag = Text(j, "adtag");
    c.debug = Flag(j, "debug");
    engine::Log::Info(std::string("Orvel load config success from file ") + fileName);
    return c;
  } catch (const std::exception& e) {
    engine::Log::Info(std::string("get config from file getting unknow error") + e.what());
    return std::nullopt;
  }
}

void OrvelConfig::GetConfig(engine::Component& runner, OrvelConfigCallback callback) {
  configCallback = std::move(callback);
  // The read finishes later, and this lambda takes both hooks from the static slots at that
  // moment: a loader installed in between still counts, and the callback of a newer GetConfig call
  // replaces the older one.
  OrvelBase::ReadStreamAssetsFile(runner, fileName, [](std::string text) {
    std::optional<OrvelConfig> config = ParseFileContent(text);
    if (configLoader) {
      engine::Log::Info("Orvel run config loader");
      // Called even when parsing gave none, so a loader can supply a configuration without a file.
      config = configLoader(std::move(config));
    }
    if (configCallback) {
      engine::Log::Info("config load finish and callback");
      configCallback(std::move(config));
    }
  });
}

}  // namespace OrvelNS
