// The content check over a folder: every file, every problem, each once.

#include "engine/scene/ContentCheck.h"
#include "tests/engine/scene/SceneTest.h"

namespace scenetest {
namespace {

TEST(ContentCheck, ReportsEveryBrokenFileOnce) {
  RegisterTestComponents();
  engine::ContentCheckResult result = engine::CheckContent(FixtureRoot());
  EXPECT_EQ(result.scenes, 2u);
  EXPECT_EQ(result.prefabs, 5u);
  std::vector<std::string> lines;
  for (const auto& e : result.errors) lines.push_back(e.ToString());
  const std::string all = ::testing::PrintToString(lines);
  auto count = [&](const std::string& fragment) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  };
  EXPECT_EQ(count("prefabs/broken.json: /components/0/fields/sped: unknown field \"sped\" of Receiver"), 1) << all;
  EXPECT_EQ(count("scenes/broken.json: bad JSON"), 1) << all;
  EXPECT_GE(count("prefab places itself"), 1) << all;
  EXPECT_EQ(count("pinboard"), 0) << all;
  EXPECT_EQ(count("level.json"), 0) << all;
  EXPECT_EQ(count("settings.json"), 0) << all << " (config/ is not scene data)";
  EXPECT_FALSE(result.Ok());
}

TEST(ContentCheck, AMissingFolderIsAnError) {
  engine::ContentCheckResult result = engine::CheckContent(FixtureRoot() / "none");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].message, "not a content folder");
}

// One file alone: its own problems (and those of what it places), its content folder found from
// its path, and anything that is not a scene or prefab refused.
TEST(ContentCheck, OneFileAloneReportsOnlyItsProblems) {
  RegisterTestComponents();
  struct Case {
    std::filesystem::path file;
    size_t errors;
    std::string fragment;
  };
  const Case cases[] = {
      {FixtureRoot() / "scenes/level.json", 0, ""},
      {FixtureRoot() / "prefabs/broken.json", 1, "unknown field \"sped\""},
      {FixtureRoot() / "prefabs/cycle_a.json", 1, "prefab places itself"},
      {FixtureRoot() / "config/settings.json", 1, "not a scene or prefab"},
      {FixtureRoot() / "scenes/none.json", 1, "no such file"},
  };
  for (const Case& c : cases) {
    engine::ContentCheckResult result = engine::CheckContentFile(c.file);
    std::vector<std::string> lines;
    for (const auto& e : result.errors) lines.push_back(e.ToString());
    ASSERT_EQ(result.errors.size(), c.errors) << c.file << ": " << ::testing::PrintToString(lines);
    if (c.errors) EXPECT_NE(lines[0].find(c.fragment), std::string::npos) << lines[0];
  }
  // Given the folder, a relative name works from anywhere.
  EXPECT_TRUE(engine::CheckContentFile(FixtureRoot() / "scenes/level.json", FixtureRoot()).Ok());
}

}  // namespace
}  // namespace scenetest
