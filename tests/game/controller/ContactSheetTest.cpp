// The screens a player looks at most, in every language column: the main screen, the hint
// panel, the pass panel, the key store and the settings. Each is drawn offscreen; every UI text
// they need resolves in the column (no key missing, no English fallback). With TP_KEEP_SHOTS
// set, contact sheets of ten languages per screen are written there to be looked at.

#include <cstdlib>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/shell/SystemLanguage.h"
#include "game/shell/UiText.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game {
namespace {

// Lets a unique_ptr free the surfaces, so an ASSERT that leaves the test early still releases
// them.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Language {
  const char* column;
  const char* locale;
};

// Twenty entries fill two sheets of ten. A twenty-first would be drawn on a sheet of the next
// screen, since only two are made per screen.
constexpr Language kLanguages[] = {
    {"etext", "en_US"},  {"ctext", "zh_CN"},  {"cntrtext", "zh_TW"}, {"dutext", "nl_NL"}, {"ftext", "fr_FR"},
    {"gtext", "de_DE"},  {"idtext", "id_ID"}, {"jtext", "ja_JP"},    {"kotext", "ko_KR"}, {"potext", "pl_PL"},
    {"ptext", "pt_BR"},  {"rotext", "ro_RO"}, {"rtext", "ru_RU"},    {"estext", "es_ES"}, {"thtext", "th_TH"},
    {"trtext", "tr_TR"}, {"uktext", "uk_UA"}, {"vntext", "vi_VN"},   {"artext", "ar_EG"}, {"hitext", "hi_IN"},
};

// The order is a script played within one run: the store step first enters the next level from the
// pass panel, and the settings step first closes the store. Moving a name changes what the later
// screens are drawn over.
constexpr const char* kScreens[] = {"main", "hint", "pass", "store", "settings"};
constexpr int kShotW = 540, kShotH = 960, kThumbW = 270, kThumbH = 480, kPerSheet = 10;

class ContactSheetTest : public testing::MainSceneFixture {
 protected:
  ContactSheetTest() {
    // Start() calls this on each new engine before the UI goes in, so renderer belongs to the
    // current run and must not be used after Shutdown().
    beforeUi = [this](engine::Engine& e) {
      engine::RenderOptions o;
      o.headless = true;
      o.width = kShotW;
      o.height = kShotH;
      renderer = &e.AddSubsystem<engine::Renderer>(e, o);
    };
  }
  // Clears the provider even when an ASSERT ended the test body early, so no later test inherits
  // the last language.
  ~ContactSheetTest() override { SetLocaleProvider({}); }

  SurfacePtr Shot() {
    // The process id keeps test processes running side by side off each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sheet-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    std::filesystem::remove(file);
    if (!raw) return nullptr;
    SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    return s;
  }

  engine::Renderer* renderer = nullptr;
};

TEST_F(ContactSheetTest, TheMostSeenScreensShowEveryColumnsOwnTexts) {
  const char* keep = std::getenv("TP_KEEP_SHOTS");
  std::vector<SurfacePtr> sheets;
  for (size_t i = 0; i < std::size(kScreens) * 2; ++i)
    sheets.emplace_back(
        SDL_CreateRGBSurfaceWithFormat(0, kThumbW * 5, kThumbH * 2, 32, SDL_PIXELFORMAT_ARGB8888));

  for (size_t l = 0; l < std::size(kLanguages); ++l) {
    const Language& language = kLanguages[l];
    SCOPED_TRACE(language.column);
    SetLocaleProvider([&language] { return std::string(language.locale); });
    // Captures from before Start(), so that texts resolved while the scene loads are covered by
    // the checks at the end of the loop.
    engine::LogCapture log;
    Start();
    ASSERT_EQ(UiTextColumn(), language.column);
    Step(4.0);  // past the loading screen
    for (size_t s = 0; s < std::size(kScreens); ++s) {
      const std::string screen = kScreens[s];
      if (screen == "hint") controller->ShowtipPanel();
      if (screen == "pass") controller->ShowGamePassPanel();
      if (screen == "store") {
        controller->EnterNextLevel();
        controller->onStoreBtnClk();
      }
      if (screen == "settings") {
        controller->onStoreCloseBtnClk();
        controller->onSetBtnClk();
      }
      Step(1.0);
      SurfacePtr shot = Shot();
      ASSERT_TRUE(shot);
      SDL_Surface* sheet = sheets[s * 2 + l / kPerSheet].get();
      // Five thumbnails per row, two rows. For vntext, l = 17: l / 10 picks the screen's second
      // sheet, 17 % 5 = 2 gives x = 540, and (17 % 10) / 5 = 1 gives y = 480.
      SDL_Rect dst{int(l % 5) * kThumbW, int((l % kPerSheet) / 5) * kThumbH, kThumbW, kThumbH};
      SDL_BlitScaled(shot.get(), nullptr, sheet, &dst);
    }
    EXPECT_FALSE(log.Contains("is not in the table Xml/XmlUiText"));
    EXPECT_FALSE(log.Contains("text: English shown"));
    Shutdown();
  }
  // An unset or empty variable writes nothing; otherwise the files are named like
  // sheet_main_1.png, with the first ten languages in number 1.
  if (keep && *keep) {
    for (size_t s = 0; s < std::size(kScreens); ++s)
      for (int half = 0; half < 2; ++half)
        IMG_SavePNG(sheets[s * 2 + size_t(half)].get(),
                    (std::filesystem::path(keep) /
                     (std::string("sheet_") + kScreens[s] + "_" + std::to_string(half + 1) + ".png"))
                        .string()
                        .c_str());
  }
}

}  // namespace
}  // namespace game
