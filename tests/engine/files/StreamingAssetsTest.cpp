/*
 * Checks how the read-only content folder is found and read. An explicit path is taken as given,
 * otherwise an environment variable decides, and with neither a list of candidate folders is
 * searched. Each test gets its own temporary tree with the variable cleared, so the settings of
 * the machine cannot affect the result.
 */
#include "engine/files/StreamingAssets.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include "engine/files/FileIO.h"
#include "tests/engine/files/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

class StreamingAssetsTest : public ::testing::Test {
 protected:
  // The old value is saved before it is cleared, so that TearDown can put it back. "private.txt"
  // lies beside the assets folder and is the target for names that try to climb out.
  void SetUp() override {
    if (const char* old = getenv(StreamingAssets::kEnvironmentVariable)) _oldEnv = old;
    unsetenv(StreamingAssets::kEnvironmentVariable);
    ASSERT_TRUE(WriteFileAtomic(_temp / "assets" / "OrvelConfig.json", "{\"debug\":true}").ok());
    ASSERT_TRUE(WriteFileAtomic(_temp / "assets" / "Xml" / "XmlData.xml", "<x/>").ok());
    ASSERT_TRUE(WriteFileAtomic(_temp / "private.txt", "secret").ok());
  }
  void TearDown() override {
    // No saved value means the variable was unset before the test, so it is removed again.
    if (_oldEnv) {
      setenv(StreamingAssets::kEnvironmentVariable, _oldEnv->c_str(), 1);
    } else {
      unsetenv(StreamingAssets::kEnvironmentVariable);
    }
  }
  TempFolder _temp;
  std::optional<std::string> _oldEnv;
};

TEST_F(StreamingAssetsTest, ExplicitFolderAndVariableAreUsedAsGiven) {
  auto assets = StreamingAssets::Locate(_temp / "assets");
  ASSERT_TRUE(assets.ok()) << assets.error();
  EXPECT_EQ(assets->ReadText("OrvelConfig.json").value(), "{\"debug\":true}");
  EXPECT_EQ(assets->ReadText("Xml/XmlData.xml").value(), "<x/>");
  EXPECT_TRUE(assets->Exists("Xml/XmlData.xml"));
  // A folder does not count as existing; only files do.
  EXPECT_FALSE(assets->Exists("Xml"));

  setenv(StreamingAssets::kEnvironmentVariable, (_temp / "assets").c_str(), 1);
  // Without an argument the variable set above decides.
  auto fromEnv = StreamingAssets::Locate();
  ASSERT_TRUE(fromEnv.ok()) << fromEnv.error();
  EXPECT_EQ(fromEnv->Path(), _temp / "assets");
}

TEST_F(StreamingAssetsTest, MissingFolderIsAnErrorNamingThePath) {
  auto missing = StreamingAssets::Locate(_temp / "nowhere");
  ASSERT_FALSE(missing.ok());
  // The error tells where the path came from: "(the setting)" for an argument, and the name of the
  // variable in the second half of the test.
  EXPECT_NE(missing.error().find((_temp / "nowhere").string() + " (the setting) is missing"), std::string::npos)
      << missing.error();

  setenv(StreamingAssets::kEnvironmentVariable, (_temp / "gone").c_str(), 1);
  auto fromEnv = StreamingAssets::Locate();
  ASSERT_FALSE(fromEnv.ok());
  EXPECT_NE(fromEnv.error().find((_temp / "gone").string()), std::string::npos) << fromEnv.error();
  EXPECT_NE(fromEnv.error().find(StreamingAssets::kEnvironmentVariable), std::string::npos);
}

TEST_F(StreamingAssetsTest, SearchWithoutSettingTriesTheBuildAndSourceTrees) {
  auto candidates = StreamingAssets::Candidates();
  ASSERT_FALSE(candidates.empty());
  // The source tree is the last resort, after the other candidates. TP_SOURCE_DIR has to be
  // defined by the build.
  EXPECT_EQ(candidates.back(), std::filesystem::path(TP_SOURCE_DIR) / "content" / "StreamingAssets");
  auto found = StreamingAssets::Locate();
  bool anyExists = false;
  for (const auto& c : candidates) anyExists |= std::filesystem::is_directory(c);
  // Whether one of the folders exists depends on the machine, so the expected outcome is worked
  // out from the candidates themselves.
  EXPECT_EQ(found.ok(), anyExists);
  if (!found.ok()) {
    // When nothing was found, the message must list each place that was tried.
    for (const auto& c : candidates) EXPECT_NE(found.error().find(c.string()), std::string::npos) << found.error();
  }
}

TEST_F(StreamingAssetsTest, NamesCannotLeaveTheFolder) {
  auto assets = StreamingAssets::Locate(_temp / "assets");
  ASSERT_TRUE(assets.ok());
  // "Xml/../../private.txt" goes one level down and two up, so looking at the start of the name is
  // not enough to catch it.
  for (const char* name : {"../private.txt", "Xml/../../private.txt", "/etc/hostname", "..", ""}) {
    SCOPED_TRACE(name);
    auto read = assets->ReadText(name);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("is refused"), std::string::npos) << read.error();
    EXPECT_NE(read.error().find("streaming assets folder " + assets->Path().string()), std::string::npos);
    EXPECT_FALSE(assets->Exists(name));
  }
  // An acceptable name without a file behind it gives a different error, one with the full path
  // that was looked for.
  auto missingFile = assets->ReadText("Xml/Nope.xml");
  ASSERT_FALSE(missingFile.ok());
  EXPECT_NE(missingFile.error().find((_temp / "assets" / "Xml" / "Nope.xml").string()), std::string::npos);
}

}  // namespace
}  // namespace engine
