// The main screen at any window shape: the stand-in ad banner and the desktop help lay out in
// the canvas's letterboxed area and scale with it, so they never cover a HUD button.

#include "engine/input/DesktopHelpOverlay.h"
#include "engine/render/Display.h"
#include "engine/ui/UiDrawList.h"
#include "platform/ads/AdOverlay.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game::testing {
namespace {

class WindowShapeTest : public MainSceneFixture {};

bool Overlap(const engine::Rect& a, const platform::AdRect& b) {
  return a.x < float(b.x + b.w) && float(b.x) < a.XMax() && a.y < float(b.y + b.h) && float(b.y) < a.YMax();
}

bool Overlap(const engine::Rect& a, const SDL_FRect& b) {
  return a.x < b.x + b.w && b.x < a.XMax() && a.y < b.y + b.h && b.y < a.YMax();
}

bool Inside(const SDL_FRect& r, const engine::Letterbox& box) {
  return r.x >= box.offset.x - 1 && r.y >= box.offset.y - 1 && r.x + r.w <= box.offset.x + box.size.x + 1 &&
         r.y + r.h <= box.offset.y + box.size.y + 1;
}

TEST_F(WindowShapeTest, TheBannerCoversNoHudButtonAtAnyShape) {
  Start();
  Step(3.0);  // the banner loads and shows
  ASSERT_TRUE(platform::AdNetwork::Shared().Banner().visible);
  auto* layer = driver->engine.GetSubsystem<platform::AdOverlayLayer>();
  ASSERT_NE(layer, nullptr);
  engine::GameObject* hud = Find("Canvas/HUD");
  ASSERT_NE(hud, nullptr);

  const engine::Vector2 shapes[] = {{1080, 1920}, {1920, 1080}, {900, 700}, {1080, 2400}, {320, 480}};
  for (const engine::Vector2 size : shapes) {
    engine::Display::Of(driver->engine).SetSize(size);
    driver->StepFrame();
    const engine::Letterbox box = engine::Display::Of(driver->engine).Fit();
    const platform::AdRect banner = layer->Layout().banner;
    const std::string shape = std::to_string(int(size.x)) + " x " + std::to_string(int(size.y));
    // Inside the canvas, at its bottom, as wide as the canvas less its margin.
    EXPECT_GE(banner.x, int(box.offset.x) - 1) << shape;
    EXPECT_LE(banner.x + banner.w, int(box.offset.x + box.size.x) + 1) << shape;
    EXPECT_NEAR(banner.y + banner.h, box.offset.y + box.size.y, 1.0) << shape;
    EXPECT_NEAR(banner.w, box.size.x - 10.0f, 2.0) << shape;
    // The help: the F1 hint and the key panel inside the canvas, sized with it; the hint clear
    // of the banner, which is drawn over it.
    const engine::DesktopHelpLayout help = engine::DesktopHelpOverlay::Layout(driver->engine);
    EXPECT_TRUE(Inside(help.hintBackdrop, box)) << shape;
    EXPECT_TRUE(Inside(help.panel, box)) << shape;
    EXPECT_TRUE(Inside(help.body, box)) << shape;
    EXPECT_NEAR(help.panel.w, 0.88f * box.size.x, 1.0) << shape;
    EXPECT_GT(help.hint.h, 0.0f) << shape;
    EXPECT_NEAR(help.hint.h / box.scale, 36.0f, 8.0f) << shape << ": the hint's text scales with the canvas";
    EXPECT_FALSE(Overlap(engine::Rect{float(banner.x), float(banner.y), float(banner.w), float(banner.h)},
                         help.hintBackdrop))
        << shape;
    int buttons = 0;
    for (engine::Button* button : hud->GetComponentsInChildren<engine::Button>(false)) {
      const engine::GameObject& go = button->GetGameObject();
      engine::RectTransform* rect = go.GetRectTransform();
      const engine::Canvas* canvas = go.GetComponentInParent<engine::Canvas>(true);
      ASSERT_TRUE(rect && canvas);
      const engine::Rect r = engine::ScreenBounds(canvas->RootCanvas().LocalToScreen(*rect), rect->GetRect());
      EXPECT_FALSE(Overlap(r, banner)) << shape << ": the banner covers " << go.Path();
      EXPECT_FALSE(Overlap(r, help.hintBackdrop)) << shape << ": the F1 hint covers " << go.Path();
      ++buttons;
    }
    EXPECT_GE(buttons, 2) << shape << ": Hint and Skip at least";
  }
}

}  // namespace
}  // namespace game::testing
