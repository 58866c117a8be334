// The gallery scene rendered headless: the screenshot has the canvas size and every widget
// region holds a drawing, not the bare background.

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class GalleryScreenshotTest : public RenderFixture {
 protected:
  // Frames are drawn only for the screenshots: a full software frame is slow under sanitizers.
  GalleryScreenshotTest() : RenderFixture(1080, 1920, false) {}
};

TEST_F(GalleryScreenshotTest, EveryWidgetRegionIsDrawn) {
  RegisterTweenComponents();
  auto& content = ContentLibrary::Of(d.engine);
  content.InstallSceneLoader();
  // Starts before the scene is loaded, so the error check below covers loading, the 30 frames and
  // the screenshot.
  LogCapture log;
  ASSERT_TRUE(d.engine.LoadSceneNow("gallery"));
  d.StepFrames(30);
  auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  for (const auto& r : log.Records()) EXPECT_NE(r.level, LogLevel::Error) << r.message;

  const char* widgets[] = {"Canvas/Title",
                           "Canvas/Star",
                           "Canvas/Heart",
                           "Canvas/BarBack",
                           "Canvas/CoinFill",
                           "Canvas/Timer",
                           "Canvas/TextBlock/Line3",
                           "Canvas/TextBlock/Line4",
                           "Canvas/TextBlock/Line5",
                           "Canvas/Buttons/OpenDialog",
                           "Canvas/Buttons/Disabled",
                           "Canvas/Email",
                           "Canvas/Scroll",
                           "Canvas/Grid",
                           "Canvas/Spinner",
                           "Canvas/Group"};
  for (const char* path : widgets) {
    GameObject* go = d.engine.FindByPath(path);
    ASSERT_NE(go, nullptr) << path;
    Rect r = ScreenRectOf(*go);
    // Rules out a collapsed widget, whose region would say nothing about drawing.
    EXPECT_GT(r.width, 10) << path;
    // Needs at least seven colours in the widget's rectangle; a flat background gives one.
    EXPECT_GT(DistinctColours(shot.get(), r), 6) << path << " looks blank";
  }
}

TEST_F(GalleryScreenshotTest, OpenDialogButtonPopsTheDialogAndCloseHidesIt) {
  RegisterTweenComponents();
  ContentLibrary::Of(d.engine).InstallSceneLoader();
  ASSERT_TRUE(d.engine.LoadSceneNow("gallery"));
  // Installed before the first tap, as the taps below have to reach the buttons.
  EventSystem::Install(d.engine);
  d.StepFrame();
  // The lookup has to find the dialog while it is still inactive, as the next check expects.
  GameObject* dialog = d.engine.FindByPath("Canvas/Dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->ActiveSelf());
  Rect open = ScreenRectOf(*d.engine.FindByPath("Canvas/Buttons/OpenDialog"));
  d.Tap(open.Center());
  // Half a second of stepped time lets the opening finish, so the backdrop's alpha can be compared
  // with its final 0.8.
  d.StepSeconds(0.5);
  EXPECT_TRUE(dialog->ActiveSelf());
  EXPECT_FLOAT_EQ(d.engine.FindByPath("Canvas/Dialog/Black")->GetComponent<Image>()->color.a, 0.8f);
  // Measured only now, with the dialog open, so the tap lands where the button ended up.
  Rect close = ScreenRectOf(*d.engine.FindByPath("Canvas/Dialog/Back/Close"));
  d.Tap(close.Center());
  d.StepSeconds(0.5);
  EXPECT_FALSE(dialog->ActiveSelf());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The game's own flags: --headless --scene gallery --screenshot FILE --screenshot-every N DIR.
TEST(GameScreenshotFlagsTest, HeadlessRunWritesTheLastFrameAndPeriodicFrames) {
  const std::filesystem::path game = GAME_EXECUTABLE;
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("tp_game_shots_" + std::to_string(::getpid()));
  // Files left by an earlier run under the same id would satisfy the existence checks even if the
  // game wrote nothing.
  std::filesystem::remove_all(dir);
  std::string cmd = game.string() + " --headless --frames 6 --scene gallery --screenshot " +
                    (dir / "last.png").string() + " --screenshot-every 3 " + (dir / "every").string() +
                    " > /dev/null 2>&1";
  // Zero means that the shell ran the game and the game itself exited with 0.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  SDL_Surface* last = IMG_Load((dir / "last.png").string().c_str());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->w, 1080);
  EXPECT_EQ(last->h, 1920);
  SDL_FreeSurface(last);
  // Six frames with a shot every third give frames 3 and 6: numbering starts at one, padded to six
  // digits, and the last frame is included.
  EXPECT_TRUE(std::filesystem::exists(dir / "every" / "frame_000003.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "every" / "frame_000006.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
