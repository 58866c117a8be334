// `game --level N --watch` in process: level 14 of a copy of the content folder, reloaded when its
// level file, a sprite it uses or a text table changes, with a broken save shown in the window.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/components/GameComponents.h"
#include "app/game/LevelWatch.h"
#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/TextTable.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rewrites a file with a later modification time, as an editor's save does.
void Save(const fs::path& file, const std::string& text) {
  const auto before = fs::last_write_time(file);
  std::ofstream(file, std::ios::trunc) << text;
  fs::last_write_time(file, before + std::chrono::seconds(2));
}

class LevelWatchTest : public ::testing::Test {
 protected:
  LevelWatchTest() : LevelWatchTest(true) {}
  // Without a window: the renderer's video driver fails, as a windowed run on a machine without a
  // display does.
  explicit LevelWatchTest(bool window) {
    dir = fs::temp_directory_path() / ("level-watch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    content = dir / "content";
    fs::copy(fs::path(TP_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    engine::SetContentRoot(content);
    game::SetTextResourceRoot(content);
    prefs = std::make_unique<engine::Prefs>(dir / "prefs.sqlite");
    engine::Prefs::SetShared(prefs.get());
    RegisterGameComponents();
    engine::RenderOptions o;
    o.headless = window;
    o.width = 540;
    o.height = 960;
    // Over SDL_VIDEODRIVER too, which the test runner sets.
    if (!window) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    renderer = &d.engine.AddSubsystem<engine::Renderer>(d.engine, o);
    if (!window) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    engine::InstallUi(d.engine);
    engine::TweenManager::Of(d.engine);
    d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, content);
  }
  ~LevelWatchTest() override {
    for (auto* scene : {&d.engine.ActiveScene(), &d.engine.PersistentScene()})
      while (!scene->Roots().empty()) engine::DestroyImmediate(scene->Roots().front().get());
    engine::Prefs::SetShared(nullptr);
    engine::SetContentRoot(fs::path(TP_SOURCE_DIR) / "content");
    game::SetTextResourceRoot({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  bool LevelUp() {
    engine::GameObject* parent = d.engine.FindByPath("Canvas/LevelParent");
    return parent && parent->GetTransform().ChildCount() == 1 && !d.engine.FindByName("WatchProblems");
  }
  std::string Question() {
    engine::GameObject* q = d.engine.FindByPath("Canvas/Question");
    auto* t = q ? q->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  fs::path dir, content;
  std::unique_ptr<engine::Prefs> prefs;
  engine::TestDriver d;
  engine::Renderer* renderer = nullptr;
};

class LevelWatchWithoutWindow : public LevelWatchTest {
 protected:
  LevelWatchWithoutWindow() : LevelWatchTest(false) {}
};

TEST_F(LevelWatchTest, ReloadsOnEachWatchedChangeAndShowsABrokenSaveInTheWindow) {
  LevelWatch watch(d.engine, 14);
  watch.Open();
  d.StepFrames(3);
  ASSERT_TRUE(watch.Problems().empty()) << watch.Problems().front().ToString();
  ASSERT_TRUE(LevelUp());
  EXPECT_EQ(Question(), "How many keys are in the room?");
  const fs::path level = content / "prefabs/levels/level14.json";
  const fs::path table = content / "Xml/XmlData.xml";
  auto watched = [&](const fs::path& f) {
    return std::find(watch.Files().begin(), watch.Files().end(), f) != watch.Files().end();
  };
  ASSERT_TRUE(watched(level));
  ASSERT_TRUE(watched(table));
  fs::path sprite;
  for (const fs::path& f : watch.Files())
    if (f.extension() == ".svg") sprite = f;
  ASSERT_FALSE(sprite.empty()) << "no sprite of the level is watched";
  EXPECT_FALSE(watch.CheckNow());  // nothing changed

  // A broken save: the problem is in the window, the watch goes on.
  const std::string good = Read(level);
  Save(level, good.substr(0, good.size() / 2));
  EXPECT_TRUE(watch.CheckNow());
  d.StepFrames(3);
  ASSERT_FALSE(watch.Problems().empty());
  EXPECT_NE(watch.Problems().front().ToString().find("level14.json"), std::string::npos)
      << watch.Problems().front().ToString();
  EXPECT_NE(d.engine.FindByName("WatchProblems"), nullptr);

  // The fix brings the level back, a fresh copy.
  Save(level, good);
  EXPECT_TRUE(watch.CheckNow());
  d.StepFrames(3);
  EXPECT_TRUE(watch.Problems().empty());
  EXPECT_TRUE(LevelUp());

  // A text table and a sprite count too.
  std::string texts = Read(table);
  texts.replace(texts.find("How many keys are in the room?"), 30, "How many keys hide in the room?");
  Save(table, texts);
  EXPECT_TRUE(watch.CheckNow());
  d.StepFrames(2);
  EXPECT_EQ(Question(), "How many keys hide in the room?");
  Save(sprite, Read(sprite));
  EXPECT_TRUE(watch.CheckNow());
  EXPECT_EQ(watch.Reloads(), 4);

  // Polling looks at the files at most every kPollSeconds.
  Save(level, good + "\n");
  EXPECT_TRUE(watch.Poll(100.0));
  Save(level, good);
  EXPECT_FALSE(watch.Poll(100.0 + LevelWatch::kPollSeconds / 2));
  EXPECT_TRUE(watch.Poll(100.0 + LevelWatch::kPollSeconds));
}

// A window that failed to open leaves the renderer without a texture cache; opening the level and
// reloading it on a change still work.
TEST_F(LevelWatchWithoutWindow, OpensAndReloadsTheLevel) {
  ASSERT_FALSE(renderer->IsOpen());
  LevelWatch watch(d.engine, 14);
  watch.Open();
  d.StepFrames(2);
  ASSERT_TRUE(watch.Problems().empty()) << watch.Problems().front().ToString();
  const fs::path level = content / "prefabs/levels/level14.json";
  Save(level, Read(level) + "\n");
  EXPECT_TRUE(watch.CheckNow());
  d.StepFrames(2);
  EXPECT_TRUE(watch.Problems().empty());
  EXPECT_TRUE(LevelUp());
  EXPECT_EQ(watch.Reloads(), 1);
}

}  // namespace
}  // namespace app
