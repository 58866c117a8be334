// Text: rich-text spans, fonts with real glyphs for every script, wrapping, and the label
// cache that keeps unchanged labels from being rasterised again.

#include <SDL_ttf.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextRasterizer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

// Colours nest like a stack: closing the green tag brings back red for "d", and closing the red
// one brings back the base colour. An unknown name leaves both its opening and its closing tag as
// text, and as that text has the same colour as the "e" before it, they form one span, which makes
// five in all.
TEST(RichTextTest, ColourTagsByNameAndHexNestAndBadTagsStayText) {
  auto spans =
      ParseRichText("a<color=red>b<color=#00FF00>c</color>d</color>e<color=nope>f</color>", Color::White());
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, "a");
  EXPECT_EQ(spans[1].text, "b");
  EXPECT_EQ(spans[1].color, Color::Red());
  EXPECT_EQ(spans[2].color, Color::Green());
  EXPECT_EQ(spans[3].color, Color::Red());
  EXPECT_EQ(spans[4].text, "e<color=nope>f</color>");
  EXPECT_EQ(StripRichText("<color=orange>x</color>y"), "xy");
}

TEST(FontTest, EveryShippedScriptHasRealGlyphs) {
  struct Sample {
    const char* name;
    std::u32string text;
  };
  const Sample samples[] = {
      {"Latin", U"Hello"},       {"Vietnamese", U"Tiếng Việt"}, {"Cyrillic", U"Привет"},
      {"Greek", U"Γειά σου"},    {"Chinese", U"你好世界"},      {"Japanese", U"こんにちはカタカナ"},
      {"Korean", U"안녕하세요"}, {"Arabic", U"مرحبا"},          {"Thai", U"สวัสดี"},
      {"Devanagari", U"नमस्ते"}, {"Hebrew", U"שלום עולם"},
  };
  FontLibrary& fonts = FontLibrary::Shared();
  for (const auto& s : samples) {
    for (char32_t c : s.text) {
      // A space belongs to no single script (ScriptOf gives Common, as checked below) and has no
      // visible glyph to ask for.
      if (c == U' ') continue;
      TTF_Font* f = fonts.ForCharacter(c, ScriptOf(c), false, 32);
      ASSERT_NE(f, nullptr) << s.name;
      // Getting a font back is not enough, since it could still lack the character and draw a
      // missing-glyph box, so the font itself is asked.
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, c)) << s.name << " U+" << std::hex << uint32_t(c);
    }
  }
  EXPECT_EQ(ScriptOf(U'م'), Script::Arabic);
  EXPECT_TRUE(IsRightToLeft(Script::Arabic));
  EXPECT_EQ(ScriptOf(U'7'), Script::Latin);  // numbers stay left to right inside Arabic
  EXPECT_EQ(ScriptOf(U' '), Script::Common);
  EXPECT_EQ(ScriptOf(U'ש'), Script::Hebrew);  // its own font, right to left
  EXPECT_TRUE(IsRightToLeft(Script::Hebrew));
  // A separate font is expected for Hebrew, so the two lookups must not end at the same one.
  EXPECT_NE(fonts.ForCharacter(U'ש', Script::Hebrew, false, 32), fonts.ForCharacter(U'a', Script::Latin, false, 32));
}

// A run in the other direction than its font's script (Arabic-Indic digits in a left-to-right
// line) keeps its logical order: drawn whole, it looks as when each digit is drawn on its own.
TEST(TextLayoutTest, ArabicDigitsInALeftToRightLineKeepTheirOrder) {
  TextStyle style;
  style.pixelSize = 40;
  SDL_Surface* whole = TextRasterizer::Rasterize("X\u0661\u0665\u0663", style);
  // The tags only split the string so that each digit becomes a span of its own; their colour does
  // not matter because the comparison below reads alpha alone.
  SDL_Surface* apart = TextRasterizer::Rasterize("X<color=#FEFEFE>\u0661</color>\u0665<color=#FEFEFE>\u0663</color>", style);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(apart, nullptr);
  // Both surfaces are indexed with the same x and y below, so a difference in size has to stop the
  // test here.
  ASSERT_EQ(whole->w, apart->w);
  ASSERT_EQ(whole->h, apart->h);
  int differ = 0, ink = 0;
  for (int y = 0; y < whole->h; ++y)
    for (int x = 0; x < whole->w; ++x) {
      // The top byte of each pixel is its alpha. Rows are stepped by pitch, not width, as a row
      // may be padded.
      const int a = int(static_cast<const Uint32*>(whole->pixels)[y * (whole->pitch / 4) + x] >> 24);
      const int b = int(static_cast<const Uint32*>(apart->pixels)[y * (apart->pitch / 4) + x] >> 24);
      ink += a > 128;
      differ += std::abs(a - b) > 128;
    }
  EXPECT_GT(ink, 100);
  // Up to a twentieth of the ink may differ, which leaves room for small differences at glyph
  // edges: with 2000 solid pixels, 99 may differ. Digits in another order would move whole strokes
  // and go far beyond that.
  EXPECT_LT(differ, ink / 20) << "the digits of the whole run are out of order";
  SDL_FreeSurface(whole);
  SDL_FreeSurface(apart);
}

// Mixed lines are ordered by the bidi algorithm: in a right-to-left paragraph a number or a
// Latin name stands left of the word before it; in a left-to-right one a Hebrew name stays
// where it is written.
TEST(TextLayoutTest, MixedDirectionLinesFollowTheBidiOrder) {
  // Finds where a word stands as the mean x of its nearly solid red or blue pixels; faint edge
  // pixels are left out. Returns -1 when no pixel matches, which the checks for a value above 0
  // turn into a failure.
  auto centreX = [](SDL_Surface* s, bool red) {
    long sum = 0, n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        const int a = int(p >> 24), r = int((p >> 16) & 0xff), b = int(p & 0xff);
        // The comma keeps both updates under the one condition, so sum and n always count the same
        // pixels.
        if (a > 128 && (red ? r > 200 && b < 80 : b > 200 && r < 80)) sum += x, ++n;
      }
    return n ? double(sum) / double(n) : -1.0;
  };
  struct Case {
    const char* text;
    bool redRightOfBlue;
  };
  // The first strong letter sets the paragraph's direction. Arabic or Hebrew first makes it right
  // to left, so the red first word stands right of the blue one; Latin first makes it left to
  // right and red stays on the left. The digits of 2026 have no strong direction and do not change
  // this.
  for (const Case& c : {Case{"<color=#FF0000>مرحبا</color> <color=#0000FF>Anna</color>", true},
                        Case{"<color=#FF0000>שלום</color> <color=#0000FF>2026</color>", true},
                        Case{"<color=#FF0000>Hello</color> <color=#0000FF>שלום</color>", false}}) {
    SCOPED_TRACE(c.text);
    TextStyle style;
    style.pixelSize = 40;
    SDL_Surface* s = TextRasterizer::Rasterize(c.text, style);
    ASSERT_NE(s, nullptr);
    const double red = centreX(s, true), blue = centreX(s, false);
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(red > blue, c.redRightOfBlue) << red << " " << blue;
    SDL_FreeSurface(s);
  }
}

TEST(TextLayoutTest, WrapsAtWordsAndAtEveryCjkCharacter) {
  TextStyle style;
  style.pixelSize = 30;
  TextMetrics one = TextRasterizer::Measure("word word word word", style);
  EXPECT_EQ(one.lineCount, 1);
  // Each word takes about a quarter of the full width. At 60 % two words fit and a third, at
  // roughly 75 %, does not, so four words need exactly two lines.
  style.wrapWidth = one.size.x * 0.6f;
  TextMetrics wrapped = TextRasterizer::Measure("word word word word", style);
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.size.x, style.wrapWidth);

  // A word wider than the line is cut rather than left overflowing.
  TextMetrics word = TextRasterizer::Measure("averyveryverylongaddress@example.com", style);
  // Two lines of 40 % hold at most 80 % of the measured width, so at least three are needed.
  style.wrapWidth = word.size.x * 0.4f;
  TextMetrics cut = TextRasterizer::Measure("averyveryverylongaddress@example.com", style);
  EXPECT_GE(cut.lineCount, 3);
  EXPECT_LE(cut.size.x, style.wrapWidth);

  // Wrapping is switched off again to measure the characters on one line.
  style.wrapWidth = 0;
  TextMetrics cjk = TextRasterizer::Measure("汉字汉字汉字汉字", style);
  // Eight equally wide characters at 30 % leave room for 2.4, so two to a line. There are no
  // spaces, so a layout that broke only at spaces would keep them all on one line.
  style.wrapWidth = cjk.size.x * 0.3f;
  EXPECT_GE(TextRasterizer::Measure("汉字汉字汉字汉字", style).lineCount, 3);

  style.wrapWidth = 0;
  style.lineSpacing = 2.0f;
  TextMetrics spaced = TextRasterizer::Measure("a\nb", style);
  EXPECT_EQ(spaced.lineCount, 2);
  // The bound is 2.5 x 30 = 75 pixels for two lines, so the doubled spacing has to show in the
  // measured height.
  EXPECT_GT(spaced.size.y, 2.5f * float(style.pixelSize));
}

class TextCacheTest : public RenderFixture {};

TEST_F(TextCacheTest, UnchangedLabelsAreNotRasterisedAgain) {
  GameObject* canvas = NewCanvas();
  auto* label = Ui("Label", canvas, {0, 0}, {600, 100})->AddComponent<Text>();
  label->text = "Score <color=#FFD23F>120</color>";
  d.StepFrame();
  // The counter is static and also holds what earlier tests rasterised, so the checks compare
  // against this value and not against zero.
  const uint64_t first = TextRasterizer::RasterCount();
  d.StepFrames(10);
  label->GetGameObject().GetRectTransform()->anchoredPosition = {50, 50};  // moving is free
  tween::Fade(*label, 0.2f, 0.1f);                                         // so is fading
  d.StepFrames(10);
  EXPECT_EQ(TextRasterizer::RasterCount(), first);
  label->text = "Score 121";
  // Three frames pass but only one new raster is expected: the first draws the new text, the
  // others reuse it.
  d.StepFrames(3);
  EXPECT_EQ(TextRasterizer::RasterCount(), first + 1);
  label->fontSize = 60;
  d.StepFrame();
  EXPECT_EQ(TextRasterizer::RasterCount(), first + 2);

  // Scaling the label through a pop rasterises a handful of sizes, not one per frame.
  label->GetTransform().SetLocalScale({0, 0, 1});
  // OutBack overshoots the final scale before it settles, so sizes above 1 are passed through as
  // well.
  tween::Scale(label->GetTransform(), 1.0f, 1.0f)->SetEase(Ease::OutBack);
  d.StepFrames(70);
  // The 2 stands for the text and font size changes above. That leaves 20 rasters for 70 frames of
  // scaling, so neighbouring sizes have to share a texture.
  EXPECT_LE(TextRasterizer::RasterCount(), first + 2 + 20);
}

TEST_F(TextCacheTest, LabelsDrawInk) {
  GameObject* canvas = NewCanvas();
  const char* samples[] = {"Hello", "你好世界", "مرحبا بالعالم", "สวัสดีชาวโลก", "नमस्ते दुनिया"};
  float y = 600;
  std::vector<GameObject*> labels;
  for (const char* s : samples) {
    auto* t = Ui("Label", canvas, {0, y}, {800, 120})->AddComponent<Text>();
    t->text = s;
    t->fontSize = 60;
    t->color = Color::Black();
    t->alignment = TextAnchor::MiddleCenter;
    labels.push_back(&t->GetGameObject());
    // The five labels are centred at 600, 400, 200, 0 and -200. At 120 units high they do not
    // overlap, so each screen rectangle holds the ink of one sample.
    y -= 200;
  }
  d.StepFrame();
  auto shot = Shot();
  ASSERT_TRUE(shot);
  // A bare background or a flat placeholder box gives only a colour or two, while glyphs with
  // smoothed edges give many shades.
  for (size_t i = 0; i < labels.size(); ++i)
    EXPECT_GT(DistinctColours(shot.get(), ScreenRectOf(*labels[i])), 4) << samples[i];
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

class InputFieldDrawTest : public RenderFixture {};

TEST_F(InputFieldDrawTest, TypedTextAndCaretAreDrawnAndThePlaceholderIsNot) {
  GameObject* canvas = NewCanvas();
  EventSystem& events = EventSystem::Install(d.engine);
  (void)events;
  // Created inactive, so that the image, both labels and the input field are set up before
  // SetActive(true) starts them together.
  GameObject* field = d.engine.CreateGameObject("Field", canvas, TransformKind::Rect, false);
  field->GetRectTransform()->sizeDelta = {800, 120};
  field->AddComponent<Image>()->color = Color::White();
  auto* ph = Ui("Placeholder", field, {0, 0}, {760, 120})->AddComponent<Text>();
  ph->text = "PLACEHOLDER";
  ph->color = Color::Red();
  ph->alignment = TextAnchor::MiddleLeft;
  auto* tx = Ui("Text", field, {0, 0}, {760, 120})->AddComponent<Text>();
  tx->color = Color::Black();
  tx->alignment = TextAnchor::MiddleLeft;
  tx->fontSize = 60;
  auto* input = field->AddComponent<InputField>();
  input->caretColor = Color::Blue();
  field->SetActive(true);
  // The field is centred on the canvas, which is this window point. The tap has to come before the
  // typing, as it gives the field the focus.
  d.Tap({270, 480});
  d.Text("ann@x.io");
  d.StepFrame();
  auto shot = Shot();
  ASSERT_TRUE(shot);
  Rect r = ScreenRectOf(*field);
  int dark = 0, red = 0, blue = 0;
  for (int y = int(r.y); y < int(r.YMax()); ++y)
    for (int x = int(r.x); x < int(r.XMax()); ++x) {
      uint32_t p = Pixel(shot.get(), x, y);
      // Only fully covered pixels are pure black; smoothed edges on the white field are grey and
      // not counted.
      if (p == 0x000000u) ++dark;
      // Looser than the other two tests, so that slightly blended pixels count: red above 200 with
      // green below 0x40 is enough, whatever the blue. The white field fails on its green.
      if ((p >> 16) > 200 && (p & 0xFFFF) < 0x4040) ++red;
      if (p == 0x0000FFu) ++blue;
    }
  EXPECT_GT(dark, 50);  // the typed text
  EXPECT_EQ(red, 0);    // no placeholder while there is text
  EXPECT_GT(blue, 20);  // the caret (visible in the first half of its blink)
}

}  // namespace
}  // namespace engine::testing
