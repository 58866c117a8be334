// A pop dialog drawn headless: the backdrop darkens the screen while it shows, the box is
// drawn at full size once open, and nothing of it remains after the closing animation.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/PanelFixture.h"

namespace ui {
namespace {

using testing::PopPanel;

// Lets unique_ptr release surfaces through SDL_FreeSurface, since SDL allocated them and plain
// delete would be wrong.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class PanelRenderTest : public testing::PanelFixture {
 protected:
  PanelRenderTest() {
    engine::RenderOptions o;
    o.headless = true;
    o.drawUnseenFrames = true;
    // Half the 1080 x 1920 layout in each direction, so layout sizes halve on the way to the pixel
    // positions sampled in the test.
    o.width = 540;
    o.height = 960;
    renderer = &d.engine.AddSubsystem<engine::Renderer>(d.engine, o);
    engine::InstallUi(d.engine);
    const char* keep = std::getenv("TP_KEEP_SHOTS");
    // TP_KEEP_SHOTS=DIR keeps the screenshots there for a look.
    shot = keep && *keep ? std::filesystem::path(keep) / "panel_pop"
                         : std::filesystem::temp_directory_path() / ("panel_pop_" + std::to_string(::getpid()));
  }

  engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, engine::Vector2 size) {
    engine::GameObject* go = d.engine.CreateGameObject(name, parent, engine::TransformKind::Rect);
    go->GetRectTransform()->sizeDelta = size;
    return go;
  }
  // Saves the frame, loads it back and returns it as 32-bit ARGB, whatever pixel format the PNG
  // was loaded in, because Pixel reads whole 32-bit words. A failed load gives null, which callers
  // must check before reading pixels.
  SurfacePtr Shot(const std::string& suffix) {
    const std::filesystem::path file = shot.string() + suffix + ".png";
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!std::getenv("TP_KEEP_SHOTS")) std::filesystem::remove(file);
    if (!raw) return nullptr;
    SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    // The conversion made a surface of its own, so the loaded one is released here and only the
    // converted copy is handed out.
    SDL_FreeSurface(raw);
    return s;
  }
  static uint32_t Pixel(const SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may include padding, so pitch / 4 gives the row stride in pixels
    // rather than the width. The mask drops alpha and leaves 0xRRGGBB.
    return static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] & 0xFFFFFFu;
  }

  engine::Renderer* renderer = nullptr;
  std::filesystem::path shot;
};

TEST_F(PanelRenderTest, DialogDarkensTheScreenWhileShownAndLeavesNothingWhenClosed) {
  engine::GameObject* canvas = d.engine.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
  canvas->AddComponent<engine::Canvas>();
  // Created before the dialog, so it is drawn beneath it and gives a known white to measure the
  // darkening against.
  Ui("Background", canvas, {1080, 1920})->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 1);

  // Starts inactive, so "Black" and "Back" can be added below before the first Show wakes the
  // panel.
  engine::GameObject* dialog = d.engine.CreateGameObject("Dialog", canvas, engine::TransformKind::Rect, false);
  dialog->GetRectTransform()->sizeDelta = {1080, 1920};
  auto* panel = dialog->AddComponent<PopPanel>();
  // No colour is set here, as the pop transition drives the backdrop's colour itself, from clear
  // to 0.8 black.
  Ui("Black", dialog, {1080, 1920})->AddComponent<engine::Image>();
  engine::GameObject* back = Ui("Back", dialog, {800, 900});
  back->AddComponent<engine::Image>()->color = engine::Color(0.9f, 0.2f, 0.2f, 1);
  // A pass line in several scripts, as the pass panel shows the level texts.
  auto* text = Ui("Title", back, {760, 860})->AddComponent<engine::Text>();
  text->text =
      "Great, you did it!\n太棒了，你做到了！\nすごい、クリアだ！\n훌륭해요, 해냈어요!\nОтлично!\n"
      "رائع، لقد نجحت!\nशाबाश!\nเยี่ยมมาก\nTuyệt vời!";
  text->fontSize = 56;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color(1, 1, 1, 1);

  panel->Show();
  // 0.45 s is just past the 0.4 s scale and the 0.3 s fade, so the shot shows the settled dialog.
  d.StepSeconds(0.45);
  SurfacePtr open = Shot("_open");
  ASSERT_TRUE(open);
  // Corner: white under 0.8 black is about 51 grey; a point of the box is its red.
  const uint32_t corner = Pixel(open.get(), 10, 10);
  EXPECT_NEAR(int((corner >> 16) & 0xFF), 51, 3);
  // The 800-wide box covers 400 pixels centred on 270, from x = 70 to 470. x = 80 is therefore
  // just inside its left edge, clear of the centred text.
  const uint32_t box = Pixel(open.get(), 270 - 190, 480);
  // The box colour scales to bytes: 0.9 x 255 is about 230 for red and 0.2 x 255 is 51 for green.
  EXPECT_NEAR(int((box >> 16) & 0xFF), 230, 3);
  EXPECT_NEAR(int((box >> 8) & 0xFF), 51, 3);

  panel->Hide();
  d.StepSeconds(0.45);
  EXPECT_FALSE(dialog->ActiveSelf());
  SurfacePtr closed = Shot("_closed");
  ASSERT_TRUE(closed);
  // Compared exactly, without a tolerance: any backdrop left over, however faint, would pull the
  // white below 0xFFFFFF.
  EXPECT_EQ(Pixel(closed.get(), 10, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(closed.get(), 270, 480), 0xFFFFFFu);
}

}  // namespace
}  // namespace ui
