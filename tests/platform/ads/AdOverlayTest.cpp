// The ad on the game's screen: the frame layer drives the network's clock with real time (the ad
// counts down while the game is paused), presses on the close button close the ad, and a headless
// screenshot shows the full-screen ad and the banner.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/TestDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "platform/ads/AdOverlay.h"

namespace platform {
namespace {

std::filesystem::path ScreenshotDir() {
  const char* build = std::getenv("TP_BUILD_DIR");
  std::filesystem::path dir = std::filesystem::path(build ? build : "/tmp") / "screenshots";
  std::filesystem::create_directories(dir);
  return dir;
}

class AdOverlayTest : public ::testing::Test {
 protected:
  AdNetwork network;
  engine::TestDriver driver{0.1};
  void SetUp() override {
    network.SetLoadLatency(0.2);
    driver.engine.AddSubsystem<AdOverlayLayer>(driver.engine, network, [] { return AdRect{0, 0, 540, 960}; });
    network.Initialize();
    driver.StepFrames(3);
    network.Load(AdKind::Rewarded, "rv-unit-1");
    driver.StepFrames(3);
    ASSERT_TRUE(network.IsReady(AdKind::Rewarded, "rv-unit-1"));
  }
  // Renders the current state offscreen and returns the surface (caller frees).
  SDL_Surface* Render(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 90, 160, 110, 255);  // stands for the game underneath
    SDL_RenderClear(renderer);
    PaintAdOverlay(renderer, w, h, network.FullScreen(), network.Banner());
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    return surface;
  }
  static SDL_Color Pixel(SDL_Surface* s, int x, int y) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  }
};

TEST_F(AdOverlayTest, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
  network.Show(AdKind::Rewarded, "rv-unit-1");
  driver.engine.GetTime().SetTimeScale(0.0f);
  driver.StepFrames(20);  // 2 s of real time
  EXPECT_NEAR(network.FullScreen().secondsLeft, 3.0, 0.11);
  driver.StepFrames(31);
  EXPECT_TRUE(network.FullScreen().rewardEarned);
}

TEST_F(AdOverlayTest, APressOnTheCloseButtonClosesTheAd) {
  network.Show(AdKind::Rewarded, "rv-unit-1");
  driver.StepFrame();
  const auto layout = ComputeAdOverlayLayout(540, 960);
  driver.Tap({static_cast<float>(layout.creative.x + 10), static_cast<float>(layout.creative.y + 10)});
  EXPECT_TRUE(network.FullScreen().showing);  // a tap on the ad is a click, not a close
  driver.Tap({static_cast<float>(layout.closeButton.x + layout.closeButton.w / 2),
              static_cast<float>(layout.closeButton.y + layout.closeButton.h / 2)});
  EXPECT_FALSE(network.FullScreen().showing);
  EXPECT_FALSE(network.FullScreen().rewardEarned);
}

TEST_F(AdOverlayTest, AHeadlessScreenshotShowsTheAdAndTheBanner) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  network.Show(AdKind::Rewarded, "rv-unit-1");
  driver.StepFrames(18);  // 3.2 s left: the badge reads 4
  SDL_Surface* ad = Render(540, 960);
  const auto layout = ComputeAdOverlayLayout(540, 960);
  SDL_Color close = Pixel(ad, layout.closeButton.x + 4, layout.closeButton.y + layout.closeButton.h / 2);
  EXPECT_GT(close.r, 200);  // the light close button
  SDL_Color backdrop = Pixel(ad, 2, 958);
  EXPECT_LT(backdrop.r, 40);  // the game is covered
  EXPECT_EQ(IMG_SavePNG(ad, (ScreenshotDir() / "ad_overlay_rewarded.png").c_str()), 0);
  SDL_FreeSurface(ad);

  network.PressClose();
  network.CreateBanner("bn-unit-1");
  network.ShowBanner("bn-unit-1");
  driver.StepFrames(3);
  ASSERT_TRUE(network.Banner().visible);
  SDL_Surface* banner = Render(540, 960);
  SDL_Color strip = Pixel(banner, 270, layout.banner.y + 2);
  EXPECT_EQ(strip.r, 255);  // the white strip at the bottom
  SDL_Color game = Pixel(banner, 270, 100);
  EXPECT_EQ(game.g, 160);  // the game shows above it
  EXPECT_EQ(IMG_SavePNG(banner, (ScreenshotDir() / "ad_overlay_banner.png").c_str()), 0);
  SDL_FreeSurface(banner);
}

TEST(AdOverlayInTheGameWindow, IsDrawnAboveTheGameAndClosedByATapOnTheWindow) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  AdNetwork network;
  network.SetLoadLatency(0.1);
  engine::TestDriver driver{0.1};
  engine::RenderOptions options;
  options.headless = true;
  auto& renderer = driver.engine.AddSubsystem<engine::Renderer>(driver.engine, options);
  ASSERT_TRUE(renderer.IsOpen()) << renderer.Error();
  renderer.AddPass(0, [](engine::Renderer& r) { r.FillRect(SDL_FRect{0, 0, 540, 960}, engine::Color{0.3f, 0.6f, 0.4f, 1.0f}); });
  // The game's UI: one button over the whole screen.
  engine::EventSystem::Install(driver.engine);
  auto* canvas = driver.engine.CreateGameObject("GameCanvas", nullptr, engine::TransformKind::Rect);
  canvas->AddComponent<engine::Canvas>();
  auto* buttonObject = driver.engine.CreateGameObject("Button", canvas, engine::TransformKind::Rect);
  buttonObject->GetRectTransform()->sizeDelta = {1080.0f, 1920.0f};
  buttonObject->AddComponent<engine::Image>();
  int gameClicks = 0;
  buttonObject->AddComponent<engine::Button>()->onClick.AddListener([&] { ++gameClicks; });
  AdOverlayLayer::Attach(driver.engine, network);
  EXPECT_EQ(&AdOverlayLayer::Attach(driver.engine, network), driver.engine.GetSubsystem<AdOverlayLayer>());
  network.Initialize();
  driver.StepFrames(2);
  network.Load(AdKind::Interstitial, "it-unit-1");
  driver.StepFrames(2);
  network.Show(AdKind::Interstitial, "it-unit-1");
  driver.StepFrames(25);
  const auto file = ScreenshotDir() / "ad_overlay_window.png";
  ASSERT_TRUE(renderer.SaveScreenshot(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  const auto size = renderer.OutputSize();
  const auto layout = ComputeAdOverlayLayout(static_cast<int>(size.x), static_cast<int>(size.y));
  auto* p = static_cast<Uint8*>(rgba->pixels) + (rgba->h - 2) * rgba->pitch + 2 * 4;
  EXPECT_LT(p[1], 60);  // the ad's dark backdrop covers the game's green
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
  driver.Tap({static_cast<float>(layout.closeButton.x + layout.closeButton.w / 2),
              static_cast<float>(layout.closeButton.y + layout.closeButton.h / 2)});
  EXPECT_FALSE(network.FullScreen().showing);
  EXPECT_EQ(gameClicks, 0);  // the press belonged to the ad
  driver.Tap({270, 480});
  EXPECT_EQ(gameClicks, 1);  // with the ad gone the game's UI takes presses again
}

}  // namespace
}  // namespace platform
