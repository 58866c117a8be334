// Missing and corrupt sprites and fonts: one error naming the file, a magenta placeholder, and
// the frame goes on.

#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

// Written as 0xRRGGBB, because Pixel() masks the alpha byte off.
constexpr uint32_t kMagenta = 0xFF00FF;

class PlaceholderTest : public RenderFixture {
 protected:
  // Binary mode keeps the \r\n in the bytes as given. The stream is a temporary, so the file is
  // closed and complete before the path is returned; the fixture's destructor removes it with dir.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
};

TEST_F(PlaceholderTest, BadSpritesLogOnceAndDrawMagenta) {
  struct Case {
    std::string path;
    Vector2 centre;
  };
  // The three ways to fail: no file, a real PNG signature with no valid data after it, and text
  // that is not SVG.
  const Case cases[] = {
      {"sprites/does/not/exist.svg", {-300, 600}},
      {WriteFile("broken.png", std::string("\x89PNG\r\n\x1a\n not really a png")), {0, 600}},
      {WriteFile("broken.svg", "this is not an svg file at all"), {300, 600}},
  };
  GameObject* canvas = NewCanvas();
  // Capturing starts before any bad file is drawn, so the first error is counted too.
  LogCapture log;
  for (const auto& c : cases)
    Ui("Sprite", canvas, c.centre, {200, 200})->AddComponent<Image>()->sprite = c.path;
  // Several frames and a screenshot use each bad sprite, so a count of one shows that the failure
  // is not logged again per frame.
  d.StepFrames(3);
  auto shot = Shot();
  ASSERT_TRUE(shot);
  for (const auto& c : cases) {
    std::string file = std::filesystem::path(c.path).filename().string();
    EXPECT_EQ(log.Count(file), 1u) << file;
    // Canvas point -> window: scale 0.5 about (270, 480).
    EXPECT_EQ(Pixel(shot.get(), int(270 + c.centre.x * 0.5f), int(480 - c.centre.y * 0.5f)), kMagenta)
        << file;
  }
  for (const auto& r : log.Records()) {
    if (r.message.find("Sprite") == 0) {
      EXPECT_EQ(r.level, LogLevel::Error);
    }
  }
}

TEST_F(PlaceholderTest, BadFontsLogOnceAndDrawMagenta) {
  GameObject* canvas = NewCanvas();
  LogCapture log;
  auto* missing = Ui("Missing", canvas, {-200, 0}, {300, 100})->AddComponent<Text>();
  missing->text = "Hello";
  missing->font = "fonts/no-such-font.ttf";
  auto* corrupt = Ui("Corrupt", canvas, {200, 0}, {300, 100})->AddComponent<Text>();
  corrupt->text = "Hello";
  corrupt->font = WriteFile("corrupt.ttf", "definitely not a font");
  d.StepFrames(3);
  auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(log.Count("no-such-font.ttf"), 1u);
  EXPECT_EQ(log.Count("corrupt.ttf"), 1u);
  // The labels' centres, 200 canvas units either side of the middle, are 100 window pixels away at
  // scale 0.5.
  EXPECT_EQ(Pixel(shot.get(), 270 - 100, 480), kMagenta);
  EXPECT_EQ(Pixel(shot.get(), 270 + 100, 480), kMagenta);
}

}  // namespace
}  // namespace engine::testing
