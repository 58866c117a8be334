// ImageMask: children drawn only inside the mask image's shape, headless on the software
// renderer, and taps outside the shape not reaching them.

#include <fstream>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class ImageMaskTest : public RenderFixture {
 protected:
  ImageMaskTest() {
    // A disc filling its 400 x 400 square: the corners of the square are transparent.
    disc = (dir / "disc.svg").string();
    std::ofstream(disc) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)"
                        << R"(<circle cx="200" cy="200" r="200" fill="#ffffff"/></svg>)";
    canvas = NewCanvas();
    holder = Ui("Holder", canvas, {0, 0}, {1080, 1920});
    lens = Ui("Lens", holder, {0, 0}, {400, 400});
    Image* shape = lens->AddComponent<Image>();
    shape->sprite = disc;
    shape->color = Color::White().WithAlpha(0.0f);  // the shape masks without being seen
    shape->raycastTarget = false;
    mask = lens->AddComponent<ImageMask>();
    // Wider than the lens, so only the mask keeps it inside the disc.
    child = Ui("Child", lens, {0, 0}, {600, 600});
    child->AddComponent<Image>()->color = Color::Red();
  }

  std::string disc;
  GameObject* canvas = nullptr;
  GameObject* holder = nullptr;
  GameObject* lens = nullptr;
  ImageMask* mask = nullptr;
  GameObject* child = nullptr;
};

// Window pixels (540 x 960, canvas scale 0.5): the lens spans x 170..370, y 380..580, the
// disc has radius 100 about (270, 480), the child spans x 120..420.
TEST_F(ImageMaskTest, ChildrenShowOnlyInsideTheShape) {
  struct Case {
    const char* where;
    int x, y;
    bool red;          // with the mask on
    bool redUnmasked;  // with the mask switched off
  };
  const Case cases[] = {
      {"centre", 270, 480, true, true},
      {"inside the disc near its rim", 358, 480, true, true},
      {"square corner outside the disc", 178, 388, false, true},
      {"outside the square, on the child", 140, 480, false, true},
      {"beyond the child", 60, 480, false, false},
  };
  const uint32_t red = 0xFF0000u;
  d.StepFrame();
  for (bool on : {true, false}) {
    mask->SetEnabled(on);
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot);
    for (const Case& c : cases)
      EXPECT_EQ(Pixel(shot.get(), c.x, c.y) == red, on ? c.red : c.redUnmasked)
          << c.where << (on ? " (mask on)" : " (mask off)") << ": " << std::hex
          << Pixel(shot.get(), c.x, c.y);
  }
}

TEST_F(ImageMaskTest, NestsWithARectMaskAndFollowsTheMaskAround) {
  // A RectMask around keeps only the right half of the window; the disc moves 40 px right.
  holder->GetRectTransform()->anchoredPosition = {540, 0};
  holder->AddComponent<RectMask>();
  lens->GetRectTransform()->anchoredPosition = {80 - 540, 0};
  d.StepFrame();
  SurfacePtr shot = Shot();
  ASSERT_TRUE(shot);
  const uint32_t red = 0xFF0000u;
  EXPECT_NE(Pixel(shot.get(), 262, 480), red);  // in the disc, left of the rect mask
  EXPECT_EQ(Pixel(shot.get(), 280, 480), red);
  EXPECT_EQ(Pixel(shot.get(), 395, 480), red);  // the disc's right rim moved with it
  EXPECT_NE(Pixel(shot.get(), 402, 388), red);  // in the rect mask and the square, outside the disc
}

TEST_F(ImageMaskTest, TapsOutsideTheShapeDoNotReachMaskedChildren) {
  int clicks = 0;
  child->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  d.StepFrame();
  auto tap = [&](Vector2 at) {
    d.Tap(at);
    d.StepFrames(2);
  };
  tap({270, 480});
  EXPECT_EQ(clicks, 1);
  tap({178, 388});  // inside the lens's square, outside the disc
  tap({140, 480});  // on the child, outside the lens
  EXPECT_EQ(clicks, 1);
  mask->SetEnabled(false);  // as ToLight does: the children show and take taps everywhere
  tap({178, 388});
  tap({140, 480});
  EXPECT_EQ(clicks, 3);
}

// A renderer whose window could not open has no texture cache; the UI still answers raycasts
// (any code may ask), and a masked child is found from the sprite file's own alpha.
TEST(ImageMaskWithoutWindow, TapsAreHitTestedFromTheSpriteFile) {
  // Over SDL_VIDEODRIVER too, which the test runner sets.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  TestDriver d;
  RenderOptions o;
  o.headless = false;
  Renderer& renderer = d.engine.AddSubsystem<Renderer>(d.engine, o);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  ASSERT_FALSE(renderer.IsOpen());
  InstallUi(d.engine);
  // A disc filling its square: the corners are transparent.
  const auto name = "tp_mask_nowindow_" + std::to_string(::getpid()) + ".svg";
  const std::string disc = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(disc) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)"
                      << R"(<circle cx="200" cy="200" r="200" fill="#ffffff"/></svg>)";
  GameObject* canvas = d.engine.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
  canvas->AddComponent<Canvas>();
  GameObject* lens = d.engine.CreateGameObject("Lens", canvas, TransformKind::Rect);
  lens->GetRectTransform()->sizeDelta = {400, 400};
  lens->AddComponent<Image>()->sprite = disc;
  lens->GetComponent<Image>()->raycastTarget = false;
  lens->AddComponent<ImageMask>();
  GameObject* child = d.engine.CreateGameObject("Child", lens, TransformKind::Rect);
  child->GetRectTransform()->sizeDelta = {400, 400};
  child->AddComponent<Image>();
  d.StepFrame();
  Image* target = child->GetComponent<Image>();
  for (const UiDrawItem& item : BuildUiDrawList(d.engine)) {
    if (item.graphic != target) continue;
    const Vector2 centre = item.toScreen.TransformPoint(item.rect.Center());
    const auto hits = EventSystem::Of(d.engine)->RaycastAll(centre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic.Get(), target);
    // The square's corner lies outside the disc.
    const Vector2 corner = item.toScreen.TransformPoint({item.rect.x + 10, item.rect.y + 10});
    EXPECT_TRUE(EventSystem::Of(d.engine)->RaycastAll(corner).empty());
    std::filesystem::remove(disc);
    return;
  }
  FAIL() << "the child is not in the draw list";
}

}  // namespace
}  // namespace engine::testing
