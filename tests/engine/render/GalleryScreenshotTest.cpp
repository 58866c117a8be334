// The gallery scene rendered headless: the screenshot has the canvas size and every widget
// region holds a drawing, not the bare background.

#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenShowcase.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class GalleryScreenshotTest : public RenderFixture {
 protected:
  GalleryScreenshotTest() : RenderFixture(1080, 1920) {}
};

TEST_F(GalleryScreenshotTest, EveryWidgetRegionIsDrawn) {
  RegisterTweenComponents();
  auto& content = ContentLibrary::Of(d.engine);
  content.InstallSceneLoader();
  LogCapture log;
  ASSERT_TRUE(d.engine.LoadSceneNow("gallery"));
  d.StepFrames(30);
  auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  for (const auto& r : log.Records()) EXPECT_NE(r.level, LogLevel::Error) << r.message;

  const char* widgets[] = {"Canvas/Title",         "Canvas/Star",       "Canvas/Heart",    "Canvas/BarBack",
                           "Canvas/CoinFill",      "Canvas/Timer",      "Canvas/TextBlock/Line3",
                           "Canvas/TextBlock/Line4", "Canvas/TextBlock/Line5", "Canvas/Buttons/OpenDialog",
                           "Canvas/Buttons/Disabled", "Canvas/Email",   "Canvas/Scroll",   "Canvas/Grid",
                           "Canvas/Spinner",       "Canvas/Group"};
  for (const char* path : widgets) {
    GameObject* go = d.engine.FindByPath(path);
    ASSERT_NE(go, nullptr) << path;
    Rect r = ScreenRectOf(*go);
    EXPECT_GT(r.width, 10) << path;
    EXPECT_GT(DistinctColours(shot.get(), r), 6) << path << " looks blank";
  }
}

}  // namespace
}  // namespace engine::testing
