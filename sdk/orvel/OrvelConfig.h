#pragma once
// "OrvelConfig.json" from the streaming assets: SDK keys, ad units, banner size, channel, the
// log endpoint switch and the debug switch.
//
// Parsing is strict about types: a text must be a JSON string, "bannerWidth"/"bannerHeight" JSON
// integers that fit 32 bits (below 1 means the default), the switches JSON booleans. A value of
// the wrong type makes the whole file unreadable. JSON null counts as an absent key.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
}

namespace OrvelNS {

struct OrvelConfig;
// Takes the configuration read from the file (none when unreadable), returns the one to use.
using OrvelConigLoader = std::function<std::optional<OrvelConfig>(std::optional<OrvelConfig>)>;
using OrvelConfigCallback = std::function<void(std::optional<OrvelConfig>)>;

struct OrvelConfig {
  std::optional<std::string> gameName;
  std::optional<std::string> adjustAppkey;
  std::optional<std::string> fenwaKey;
  std::optional<std::string> ryKey;
  std::optional<std::string> ryChannel;
  std::string appleid;  // always empty on Android
  std::optional<std::string> lumonAppid;
  std::optional<std::string> lumonKey;
  std::optional<std::string> rewardPlacementId;
  std::optional<std::string> interstitialPlacementId;
  std::optional<std::string> bannePlacementId;
  // Given values (at least 1); GetBannerWidth/Height fill in the defaults.
  std::optional<int32_t> bannerWidth;
  std::optional<int32_t> bannerHeight;
  bool chn = false;
  std::optional<std::string> adtag;
  bool debug = false;

  // Screen width - 10 unless given.
  int32_t GetBannerWidth() const;
  // (screen width - 10) / 6, truncated, unless given.
  int32_t GetBannerHeight() const;
  // One line without the SDK keys, for the debug log.
  std::string Summary() const;

  static constexpr const char* fileName = "OrvelConfig.json";
  static inline OrvelConigLoader configLoader;
  static inline OrvelConfigCallback configCallback;

  // Reads the file on `runner` (a routine), parses it, runs the loader hook, then `callback`.
  static void GetConfig(engine::Component& runner, OrvelConfigCallback callback);
  static void SetOrvelConfigLoader(OrvelConigLoader loader) { configLoader = std::move(loader); }
  static std::optional<OrvelConfig> ParseFileContent(const std::string& text);

  // The screen width in pixels the banner defaults use (the window's once one exists; 1080, the
  // reference canvas width, until then).
  static void SetScreenWidthSource(std::function<int()> source);
  static int ScreenWidth();
};

}  // namespace OrvelNS
