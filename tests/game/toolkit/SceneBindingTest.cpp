/*
 * Loads a scene from fixture content and drives it with taps and drags, so what is tested is how
 * the scene's components are wired to each other. The constructor clears away the fixture's
 * canvas, loads the scene and steps one frame; both tests then assert the loaded flag before they
 * look objects up by path.
 */
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Text.h"
#include "game/toolkit/ClickAction.h"
#include "game/toolkit/DragManager.h"
#include "game/toolkit/ToolkitComponents.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

class SceneBindingTest : public testing::ToolkitFixture {
 protected:
  SceneBindingTest() {
    RegisterToolkitComponents();
    RegisterToolkitComponents();  // harmless twice
    // The scene brings its own root named Canvas; with the fixture's one still there, a path such
    // as Canvas/Num could meet the wrong object.
    d.engine.DestroyImmediate(canvas);
    auto& content =
        d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, TP_SOURCE_DIR "/tests/game/toolkit/fixtures");
    loaded = content.LoadScene("scenes/toolkit");
    d.StepFrame();
  }
  engine::GameObject* Find(const char* path) { return d.engine.FindByPath(path); }
  bool loaded = false;
};

TEST_F(SceneBindingTest, ButtonsStepAndConfirmTheCounter) {
  ASSERT_TRUE(loaded);
  auto* num = Find("Canvas/Num")->GetComponent<engine::Text>();
  EXPECT_EQ(num->text, "0");
  for (int i = 0; i < 3; ++i) d.Tap(Window({-300, 0}));
  EXPECT_EQ(num->text, "3");
  d.Tap(Window({300, 0}));
  EXPECT_FALSE(Find("Canvas/Door")->ActiveSelf());
  EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
  d.Tap(Window({300, 0}));
  EXPECT_TRUE(Find("Canvas/Wrong")->ActiveSelf());
  EXPECT_EQ(num->text, "0");
}

TEST_F(SceneBindingTest, DraggingTheKeyOntoTheLockOpensIt) {
  ASSERT_TRUE(loaded);
  auto* key = Find("Canvas/Key");
  // Not close enough: it flies back and nothing opens.
  DragBy({0, -300}, {0, -50}, 4);
  // The drag ended at (0, -500). The wait gives the key time to fly back, and the next drag needs
  // it at (0, -300) to pick it up.
  d.StepSeconds(0.3);
  EXPECT_FALSE(Find("Canvas/Opened")->ActiveSelf());
  EXPECT_TRUE(engine::Vector2::Approximately(Anchored(key), {0, -300}, 1e-2f));
  // Within 120 of the lock's centre.
  DragBy({0, -300}, {0, -100}, 4);
  EXPECT_TRUE(Find("Canvas/Opened")->ActiveSelf());
  EXPECT_FALSE(key->GetComponent<DragManager>()->flag);
}

}  // namespace
}  // namespace game
