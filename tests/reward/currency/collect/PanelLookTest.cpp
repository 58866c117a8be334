// The reward panels drawn headless from their prefabs: each collect copy, choose-four, the
// flying item and the test panel. TP_KEEP_SHOTS=DIR keeps the screenshots there for a look.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "reward/currency/collect/ChooseFourRewardPanel.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/currency/collect/RdmFlyPanel.h"
#include "tests/reward/currency/collect/RewardSceneFixture.h"

namespace reward {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class PanelLookTest : public testing::RewardSceneFixture {
 protected:
  void BeforePanels() override { AddLookRenderer(); }

  // The screenshot as ARGB pixels; kept under TP_KEEP_SHOTS when set.
  SurfacePtr Shot(const std::string& name) {
    const char* keep = std::getenv("TP_KEEP_SHOTS");
    const std::filesystem::path file = keep && *keep ? std::filesystem::path(keep) / (name + ".png")
                                                     : std::filesystem::temp_directory_path() /
                                                           (name + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!(keep && *keep)) std::filesystem::remove(file);
    if (!raw) return nullptr;
    SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    return s;
  }
  static uint32_t Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)] & 0xFFFFFFu;
  }
  static int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
  static int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
};

TEST_F(PanelLookTest, CollectPanelCopiesDimTheScreenAndShowTheirButtons) {
  OpenRewardMode();
  struct Case {
    ui::CurrencyName currency;
    RdmNS::PickCondition pick;
  };
  for (const Case& k : {Case{ui::CurrencyName::PayPal, RdmNS::PickCondition::doubleRule},
                        Case{ui::CurrencyName::Amazon, RdmNS::PickCondition::ad},
                        Case{ui::CurrencyName::iPhone12, RdmNS::PickCondition::direct}}) {
    auto& panel = static_cast<RdmCollectRewardPanel&>(
        ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(k.currency));
    panel.Show({RdmEventName::PassPP,
                RdmNS::CanShowResult::Success(std::string(ui::CurrencyNameText(k.currency)), true, k.pick,
                                              RdmNS::CoinRuleType::Fixed, 0.5f)});
    d.StepSeconds(1.5);
    SurfacePtr s = Shot(std::string("collect_") + std::string(ui::CurrencyNameText(k.currency)));
    ASSERT_TRUE(s);
    // The top strip outside the box is the room under the 0.8 backdrop: dark.
    EXPECT_LT(Red(Pixel(s.get(), 10, 10)), 80);
    // The main button sits at y = -300 of the box (centre 480 + 150 px at half scale): green
    // for a video or double claim, and the direct pick shows its orange collect button below.
    const uint32_t button = Pixel(s.get(), 270, k.pick == RdmNS::PickCondition::direct ? 700 : 630);
    if (k.pick == RdmNS::PickCondition::direct)
      EXPECT_GT(Red(button), 180);
    else
      EXPECT_GT(Green(button), 150);
    panel.Hide();
    d.StepSeconds(1.0);
  }
}

TEST_F(PanelLookTest, ChooseFourFlyingItemAndTestPanel) {
  OpenRewardMode();
  ChooseFourRewardPanel::Panel().Show();
  d.StepSeconds(0.8);
  SurfacePtr faceUp = Shot("choose_four_face_up");
  ASSERT_TRUE(faceUp);
  d.StepSeconds(6.0);
  SurfacePtr faceDown = Shot("choose_four_face_down");
  ASSERT_TRUE(faceDown);
  // A card's centre: the cream front face up, the purple back face down.
  const uint32_t up = Pixel(faceUp.get(), 270 - 100, 480 - 57 + 60);
  const uint32_t down = Pixel(faceDown.get(), 270 - 100, 480 - 57 + 60);
  EXPECT_NE(up, down);
  ChooseFourRewardPanel::Panel().Hide();

  RdmFlyPanel::Panel().Show();
  d.StepSeconds(4.0);
  EXPECT_TRUE(Shot("fly_item"));
  RdmFlyPanel::Panel().Hide();
  d.StepSeconds(0.5);

  Place("RdmTestPanel");
  d.StepSeconds(0.1);
  EXPECT_TRUE(Shot("test_panel"));
}

TEST_F(PanelLookTest, CloseButtonsCannotBeTappedBeforeTheyAppear) {
  OpenRewardMode();
  // Both close buttons sit near the top right: (390, 480) of the collect box and (390, 600) of
  // the choose-four panel, on a 1080 x 1920 canvas drawn at half size.
  auto& collect = static_cast<RdmCollectRewardPanel&>(
      ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(ui::CurrencyName::PayPal));
  collect.Show({RdmEventName::PassPP, RdmNS::CanShowResult::Success("PayPal", true, RdmNS::PickCondition::ad,
                                                                    RdmNS::CoinRuleType::Fixed, 0.5f)});
  const engine::Vector2 collectClose{270 + 195, 480 - 240};
  d.StepSeconds(0.5);
  d.Tap(collectClose);
  d.StepFrame();
  EXPECT_TRUE(collect.isShowIng) << "no close button to hit in the first second";
  d.StepSeconds(1.0);
  d.Tap(collectClose);
  d.StepFrame();
  EXPECT_FALSE(collect.isShowIng);
  d.StepSeconds(1.0);

  ChooseFourRewardPanel& four = ChooseFourRewardPanel::Panel();
  four.Show();
  const engine::Vector2 fourClose{270 + 195, 480 - 300};
  d.StepSeconds(5.5);
  d.Tap(fourClose);
  d.StepFrame();
  EXPECT_TRUE(four.isShowIng) << "no close button to hit in the first six seconds";
  d.StepSeconds(1.0);
  d.Tap(fourClose);
  d.StepFrame();
  EXPECT_FALSE(four.isShowIng);
}

}  // namespace
}  // namespace reward
