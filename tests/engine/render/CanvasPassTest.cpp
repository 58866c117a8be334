// The canvas pass keeps per-object lookups (components by kind, resolved sprites) and lays out
// once per frame: what it draws must follow every change as if nothing were kept.

#include <cstring>
#include <fstream>

#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class CanvasPassTest : public RenderFixture {
 protected:
  std::string Square(const std::string& name, const char* fill) {
    auto file = dir / (name + ".svg");
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                        << R"(<rect width="100" height="100" fill=")" << fill << R"("/></svg>)";
    return file.string();
  }
};

TEST_F(CanvasPassTest, MatricesAndRectsEqualThePerObjectQueriesToTheBit) {
  GameObject* canvas = NewCanvas();
  GameObject* stretch = Ui("Stretch", canvas, {13.3f, -7.1f}, {-120, -60});
  stretch->GetRectTransform()->anchorMin = {0.1f, 0.2f};
  stretch->GetRectTransform()->anchorMax = {0.9f, 0.7f};
  stretch->GetTransform().SetLocalRotation(17.0f);
  GameObject* plain = d.engine.CreateGameObject("Plain", stretch);  // a plain transform between
  plain->GetTransform().SetLocalPosition({31.7f, 5.3f, 0});
  plain->GetTransform().SetLocalScale({1.3f, 0.7f, 1});
  GameObject* inner = Ui("Inner", plain, {-44.4f, 91.9f}, {150, 90});
  inner->GetRectTransform()->pivot = {0.2f, 0.9f};
  inner->GetTransform().SetLocalRotation(-33.3f);
  GameObject* leaf = Ui("Leaf", inner, {7.7f, 3.3f}, {40, 20});
  leaf->GetRectTransform()->anchorMin = {0, 0};
  leaf->GetRectTransform()->anchorMax = {1, 0.5f};
  leaf->GetTransform().SetLocalScale({0.9f, 1.1f, 1});
  for (GameObject* go : {stretch, inner, leaf}) go->AddComponent<Image>();
  d.StepFrame();
  const auto* root = canvas->GetComponent<Canvas>();
  const auto items = BuildUiDrawList(d.engine);
  ASSERT_EQ(items.size(), 3u);
  for (const UiDrawItem& item : items) {
    const RectTransform& rt = item.graphic->GetRectTransform();
    const Affine2D expected = root->LocalToScreen(rt);
    EXPECT_EQ(std::memcmp(&item.toScreen, &expected, sizeof expected), 0) << rt.GetGameObject().Name();
    EXPECT_EQ(item.rect, rt.GetRect()) << rt.GetGameObject().Name();
  }
}

TEST_F(CanvasPassTest, ComponentAndSpriteChangesShowInTheNextFrame) {
  const std::string red = Square("red", "#ff0000"), blue = Square("blue", "#0000ff");
  GameObject* canvas = NewCanvas();
  GameObject* box = Ui("Box", canvas, {0, 0}, {200, 200});
  auto colourAtBox = [&] {
    d.StepFrame();
    SurfacePtr s = Shot();
    return s ? Pixel(s.get(), 270, 480) : 0u;
  };
  const uint32_t empty = colourAtBox();
  Image* image = box->AddComponent<Image>();  // added after the object was drawn once
  image->sprite = red;
  EXPECT_EQ(colourAtBox(), 0xFF0000u);
  image->sprite = blue;
  EXPECT_EQ(colourAtBox(), 0x0000FFu);
  renderer->Textures().Clear();  // the kept sprite is gone with the cache
  EXPECT_EQ(colourAtBox(), 0x0000FFu);
  image->SetEnabled(false);
  EXPECT_EQ(colourAtBox(), empty);
  image->SetEnabled(true);
  d.engine.DestroyImmediate(image);
  EXPECT_EQ(colourAtBox(), empty);
  box->AddComponent<Image>()->sprite = red;
  EXPECT_EQ(colourAtBox(), 0xFF0000u);
}

// What a full-screen opaque image hides (the level under the loading screen) is neither
// rasterised nor loaded; it is when the cover lets anything through, and once the cover goes.
TEST_F(CanvasPassTest, GraphicsUnderAFullScreenOpaqueImageLoadNothing) {
  struct Case {
    const char* what;
    Vector2 coverSize;
    float coverAlpha;
    bool clipped;
    bool culled;
  };
  const Case cases[] = {
      {"opaque, larger than the output", {4000, 4000}, 1.0f, false, true},
      {"translucent", {4000, 4000}, 0.5f, false, false},
      {"short of the output", {100, 4000}, 1.0f, false, false},
      {"under a rect mask", {4000, 4000}, 1.0f, true, false},
  };
  const std::string red = Square("red", "#ff0000");
  for (const Case& c : cases) {
    renderer->Textures().Clear();
    GameObject* canvas = NewCanvas();
    Ui("Below", canvas, {0, 0}, {200, 200})->AddComponent<Image>()->sprite = red;
    GameObject* holder = Ui("Holder", canvas, {0, 0}, {4000, 4000});
    if (c.clipped) holder->AddComponent<RectMask>();
    Image* cover = Ui("Cover", holder, {0, 0}, c.coverSize)->AddComponent<Image>();
    cover->color = Color(0, 0, 1, c.coverAlpha);
    const size_t loads = renderer->Textures().LoadCount();
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot) << c.what;
    EXPECT_EQ(renderer->Textures().LoadCount() - loads, c.culled ? 0u : 1u) << c.what;
    if (c.culled) EXPECT_EQ(Pixel(shot.get(), 270, 480), 0x0000FFu) << c.what;
    cover->SetEnabled(false);
    shot = Shot();
    EXPECT_EQ(Pixel(shot.get(), 270, 480), 0xFF0000u) << c.what;
    d.engine.DestroyImmediate(canvas);
  }
}

TEST_F(CanvasPassTest, AScreenshotAfterCodeChangedTheUiLaysItOutFirst) {
  GameObject* canvas = NewCanvas();
  GameObject* column = Ui("Column", canvas, {0, 0}, {400, 800});
  column->AddComponent<VerticalLayoutGroup>();
  Ui("Top", column, {0, 0}, {400, 200})->AddComponent<Image>()->color = Color::Red();
  d.StepFrame();
  // Added between frames: only a layout puts it below "Top", at the column's second slot.
  Ui("Second", column, {0, 0}, {400, 200})->AddComponent<Image>()->color = Color::Blue();
  SurfacePtr s = Shot();
  ASSERT_TRUE(s);
  // Window pixels: the column's top at y 280, Top 280..380, Second 380..480 (430..530 where
  // it was put, centred).
  EXPECT_EQ(Pixel(s.get(), 270, 330), 0xFF0000u);
  EXPECT_EQ(Pixel(s.get(), 270, 400), 0x0000FFu);
  EXPECT_NE(Pixel(s.get(), 270, 505), 0x0000FFu);
}

}  // namespace
}  // namespace engine::testing
