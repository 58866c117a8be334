// "OrvelConfig.json": the parsing rules, the banner defaults, the loader hook and the callback.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "sdk/orvel/OrvelConfig.h"
#include "tests/sdk/orvel/OrvelTestSupport.h"

namespace OrvelNS {
namespace {

// Each value differs from the others, so a key read into the wrong field is noticed. The two
// banner sizes are above zero and are therefore returned as given.
TEST(OrvelConfigParse, ReadsEveryKeyIntoItsField) {
  auto c = OrvelConfig::ParseFileContent(R"({
    "gameName": "g", "androidAdjustAppkey": "adj", "androidFenwakey": "fw", "androidRykey": "ry",
    "androidRychannel": "ch", "androidLumOnAppid": "app", "androidLumOnKey": "lk",
    "androidLumonRewardPlacementId": "rv01", "androidLumonInterstitialPlacementId": "it01",
    "androidLumonBannePlacementId": "bn01", "bannerWidth": 640, "bannerHeight": 100,
    "chn": true, "adtag": "t", "debug": true })");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->gameName, "g");
  EXPECT_EQ(c->adjustAppkey, "adj");
  EXPECT_EQ(c->fenwaKey, "fw");
  EXPECT_EQ(c->ryKey, "ry");
  EXPECT_EQ(c->ryChannel, "ch");
  // The text has no key for this field, and it is expected as an empty text, not as none.
  EXPECT_EQ(c->appleid, "");
  EXPECT_EQ(c->lumonAppid, "app");
  EXPECT_EQ(c->lumonKey, "lk");
  EXPECT_EQ(c->rewardPlacementId, "rv01");
  EXPECT_EQ(c->interstitialPlacementId, "it01");
  EXPECT_EQ(c->bannePlacementId, "bn01");
  EXPECT_EQ(c->GetBannerWidth(), 640);
  EXPECT_EQ(c->GetBannerHeight(), 100);
  EXPECT_TRUE(c->chn);
  EXPECT_EQ(c->adtag, "t");
  EXPECT_TRUE(c->debug);
}

TEST(OrvelConfigParse, AbsentKeysGiveNoneFalseAndTheBannerDefaults) {
  // The width source is shared by the whole process, so the test sets a known screen and clears it
  // at the end; otherwise later tests would compute their defaults from it.
  OrvelConfig::SetScreenWidthSource([] { return 1080; });
  auto c = OrvelConfig::ParseFileContent(R"({"gameName": "g"})");
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->lumonKey);
  EXPECT_FALSE(c->adtag);
  EXPECT_FALSE(c->chn);
  EXPECT_FALSE(c->debug);
  // The default width is the screen width less 10: 1080 gives 1070, and the 720 of the next test
  // gives 710.
  EXPECT_EQ(c->GetBannerWidth(), 1070);
  EXPECT_EQ(c->GetBannerHeight(), 178);
  OrvelConfig::SetScreenWidthSource({});
}

// One text and what parsing it should give. When it is not readable the whole configuration is
// refused, so the width of 0 in those rows is never compared.
struct BadOrGood {
  const char* text;
  bool readable;
  int bannerWidth;  // checked when readable
};

// Null, zero and negative widths fall back to the default, and 1 is the smallest width taken as
// given. The range is that of a 32-bit int, so 2147483647 passes and one more is refused. 320.0 is
// refused too, since it is written as a fraction although its value is whole. A single wrong type
// rejects the whole text, not just its field.
TEST(OrvelConfigParse, TypesAreStrictAndSmallNumbersMeanTheDefault) {
  OrvelConfig::SetScreenWidthSource([] { return 720; });
  const BadOrGood cases[] = {
      {R"({"bannerWidth": 0})", true, 710},
      {R"({"bannerWidth": -5})", true, 710},
      {R"({"bannerWidth": 1})", true, 1},
      {R"({"bannerWidth": 2147483647})", true, 2147483647},
      {R"({"bannerWidth": null})", true, 710},
      {R"({"bannerWidth": 320.5})", false, 0},
      {R"({"bannerWidth": 320.0})", false, 0},
      {R"({"bannerWidth": "320"})", false, 0},
      {R"({"bannerWidth": 2147483648})", false, 0},
      {R"({"bannerHeight": -2147483649})", false, 0},
      {R"({"debug": "true"})", false, 0},
      {R"({"chn": 1})", false, 0},
      {R"({"gameName": 5})", false, 0},
      {R"([1, 2])", false, 0},
      {R"({"gameName": "g")", false, 0},
  };
  for (const auto& c : cases) {
    // A fresh capture for each row, so that a message logged by an earlier row cannot satisfy the
    // check for this one.
    engine::LogCapture log;
    auto config = OrvelConfig::ParseFileContent(c.text);
    EXPECT_EQ(config.has_value(), c.readable) << c.text;
    if (config) {
      EXPECT_EQ(config->GetBannerWidth(), c.bannerWidth) << c.text;
      EXPECT_TRUE(log.Contains("Orvel load config success from file ")) << c.text;
    } else {
      EXPECT_TRUE(log.Contains("get config from file getting unknow error")) << c.text;
    }
  }
  OrvelConfig::SetScreenWidthSource({});
}

// The message has to give the file, the key and the value found, so that whoever edits the file
// can find the place.
TEST(OrvelConfigParse, ErrorsNameTheFileAndTheKey) {
  engine::LogCapture log;
  EXPECT_FALSE(OrvelConfig::ParseFileContent(R"({"bannerWidth": 320.5})"));
  EXPECT_TRUE(log.Contains("OrvelConfig.json: \"bannerWidth\": expected a whole number, got 320.5"));
}

// Empty text stands for a file that could not be read and has its own message, separate from the
// one for bad content.
TEST(OrvelConfigParse, EmptyTextIsAMissingFile) {
  engine::LogCapture log;
  EXPECT_FALSE(OrvelConfig::ParseFileContent(""));
  EXPECT_TRUE(log.Contains("Orvel fail to read config file"));
}

// Reads the settings from the source tree instead of test data, so an edit that would break the
// shipped game fails here.
TEST(ShippedSettings, TheConfigurationAndTheLogEndpointsAreUsable) {
  const std::filesystem::path assets = std::filesystem::path(TP_SOURCE_DIR) / "content/StreamingAssets";
  auto read = [](const std::filesystem::path& p) {
    // A file that cannot be opened yields an empty text, which the parser turns into none, so the
    // assertion below also covers a missing file.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto config = OrvelConfig::ParseFileContent(read(assets / "OrvelConfig.json"));
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->gameName && !config->gameName->empty());
  EXPECT_TRUE(config->lumonKey && !config->lumonKey->empty());
  EXPECT_TRUE(config->fenwaKey && !config->fenwaKey->empty());
  for (const auto& unit : {config->rewardPlacementId, config->interstitialPlacementId, config->bannePlacementId}) {
    ASSERT_TRUE(unit);
    EXPECT_GE(unit->size(), 4u);
  }
  EXPECT_FALSE(config->debug) << "debug lines go into every player's log";
  OrvelAnalytics analytics;
  // An empty result means that the settings were accepted; otherwise it is the error message.
  EXPECT_EQ(analytics.ApplySettings(read(assets / "LogSettings.json")), "");
  for (const auto& url : {analytics.postUrl, analytics.chnPostUrl}) {
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    // 23 is the length of the expected path, so this compares the end of the address.
    EXPECT_EQ(url.substr(url.size() - 23), "/logstores/sdklog/track");
  }
}

class OrvelConfigLoad : public test::OrvelRun {};

// An empty component on which GetConfig can run.
struct Runner : engine::Component {};

// The hook sits between file and callback: it gets the configuration parsed from the file, and
// what it returns is what the callback receives. The changed name shows that the result was passed
// on, and the log lines show the order.
TEST_F(OrvelConfigLoad, TheLoaderHookReplacesTheFileAndTheCallbackGetsTheResult) {
  Write("OrvelConfig.json", R"({"gameName": "from-file"})");
  auto* runner = driver.engine.CreateGameObject("Runner")->AddComponent<Runner>();
  std::optional<std::string> seenByHook;
  OrvelConfig::SetOrvelConfigLoader([&](std::optional<OrvelConfig> c) {
    seenByHook = c ? c->gameName : std::nullopt;
    c->gameName = "from-hook";
    return c;
  });
  std::optional<OrvelConfig> delivered;
  engine::LogCapture log;
  OrvelConfig::GetConfig(*runner, [&](std::optional<OrvelConfig> c) { delivered = std::move(c); });
  Step();
  EXPECT_EQ(seenByHook, "from-file");
  ASSERT_TRUE(delivered);
  EXPECT_EQ(delivered->gameName, "from-hook");
  auto lines = log.Messages();
  // Gives the position of the first line equal to the text, or the number of lines if there is
  // none. The last check below shows that the final message was logged, and since each earlier one
  // must come before it, those were logged as well.
  auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
  EXPECT_LT(at("Orvel load config success from file OrvelConfig.json"), at("Orvel run config loader"));
  EXPECT_LT(at("Orvel run config loader"), at("config load finish and callback"));
  EXPECT_LT(at("config load finish and callback"), static_cast<long>(lines.size()));
}

TEST_F(OrvelConfigLoad, AMissingFileDeliversNone) {
  auto* runner = driver.engine.CreateGameObject("Runner")->AddComponent<Runner>();
  bool called = false;
  // Starts with a value on purpose: if it is empty afterwards, the callback really was handed
  // none.
  std::optional<OrvelConfig> delivered = OrvelConfig{};
  OrvelConfig::GetConfig(*runner, [&](std::optional<OrvelConfig> c) {
    called = true;
    delivered = std::move(c);
  });
  Step();
  EXPECT_TRUE(called);
  EXPECT_FALSE(delivered);
}

// With a web address as the assets root the configuration cannot be opened as a file and is
// requested over HTTP. The answer takes some frames to arrive, so the test steps until the
// callback has run instead of stepping once.
TEST_F(OrvelConfigLoad, PackedAssetsBehindAUrlAreFetched) {
  test::RecordingServer assets;  // answers "{}": a configuration with every default
  OrvelBase::SetStreamingAssetsRoot(assets.Url("/packed/assets"));
  auto* runner = driver.engine.CreateGameObject("Runner")->AddComponent<Runner>();
  std::optional<OrvelConfig> delivered;
  OrvelConfig::GetConfig(*runner, [&](std::optional<OrvelConfig> c) { delivered = std::move(c); });
  ASSERT_TRUE(StepUntil([&] { return delivered.has_value(); }, 50));
  ASSERT_EQ(assets.Count(), 1u);
  EXPECT_EQ(assets.Requests()[0].method, "GET");
  EXPECT_EQ(assets.Requests()[0].path, "/packed/assets/OrvelConfig.json");
  EXPECT_FALSE(delivered->debug);
}

}  // namespace
}  // namespace OrvelNS
