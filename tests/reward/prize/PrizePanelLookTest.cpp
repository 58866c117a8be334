// Every prize panel drawn headless from its prefab in several columns of the UI text table:
// each shown text fits the height of its box. TP_KEEP_SHOTS=DIR keeps the screenshots there.

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/core/RectTransform.h"
#include "engine/core/TextKeys.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/UiText.h"
#include "reward/prize/CollectPrizePanel.h"
#include "reward/prize/GiftDetailPanel.h"
#include "reward/prize/PrizeCenterPanel.h"
#include "reward/prize/PrizeLuckyDrawPanel.h"
#include "reward/redeem/RdmWalletDetailPanel.h"
#include "sdk/rdm/RdmApi.h"
#include "tests/reward/prize/PrizeSceneFixture.h"
#include "ui/RdmReusePanelManager.h"

namespace reward::testing {
namespace {

using ui::CurrencyName;

// The parameter is the name of a text table column, so the whole walk through the panels runs once
// for each column.
class PrizePanelLookTest : public PrizeSceneFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void BeforePanels() override {
    AddLookRenderer();
    PrizeSceneFixture::BeforePanels();
  }
  void SetUp() override {
    PrizeSceneFixture::SetUp();
    game::InstallUiTextResolver();
    game::LoadUiTexts(GetParam());
    ASSERT_EQ(game::UiTextLoadError(), "");
  }
  void TearDown() override {
    // The resolver is set for the whole process, so it goes first: nothing can then look up a key
    // in texts that are being reset.
    engine::SetTextKeyResolver(nullptr);
    game::ResetUiTexts();
    PrizeSceneFixture::TearDown();
  }

  // Checks height only. A null root is fatal for this helper but not for its caller, which goes on
  // to its next step.
  void ExpectTextsFit(engine::GameObject* root) {
    ASSERT_NE(root, nullptr);
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false)) {
      if (text->text.empty() && text->textKey.empty()) continue;
      // A label that fits itself must fit at its smallest size.
      const float size = text->fontSize;
      // Measured at the smallest size, then put back, so that the screenshot taken later keeps the
      // label's own size.
      if (text->resizeTextForBestFit) text->fontSize = text->resizeTextMinSize;
      const float height = text->PreferredSize().y;
      text->fontSize = size;
      const engine::RectTransform* rect = text->GetGameObject().GetRectTransform();
      // Two units of slack: a box 40 high takes a text of up to 42.
      EXPECT_LE(height, rect->Size().y + 2.0f)
          << GetParam() << " " << text->GetGameObject().Path() << ": \"" << text->text << "\"";
    }
  }
  void Shot(const std::string& name) {
    d.StepFrame();
    const char* keep = std::getenv("TP_KEEP_SHOTS");
    // Kept shots are named by panel and column, such as prize_gift_jtext.png. The others carry the
    // process id, so parallel runs do not overwrite each other, and are deleted below.
    const std::filesystem::path file =
        keep && *keep
            ? std::filesystem::path(keep) / ("prize_" + name + "_" + GetParam() + ".png")
            : std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    if (!(keep && *keep)) std::filesystem::remove(file);
  }
};

TEST_P(PrizePanelLookTest, EveryPanelInTheLanguage) {
  OpenThroughBridge();
  Step(0.7);
  ui::RdmReusePanelManager::GetPanel<RdmWalletDetailPanel>(CurrencyName::PayPal).Hide();
  Step(0.7);
  // 30 pieces meet the iPhone12 target exactly, while 12 stay short of Amazon's 50, so the centre
  // has to draw both cases.
  Give(CurrencyName::iPhone12, 30);
  Give(CurrencyName::Amazon, 12);
  Manager().prizeConfigs[6].SetToRedeemed();  // the speaker (Amazon) reads Redeemed
  PrizeCenterPanel::ShowPanel();
  Step(0.7);
  ExpectTextsFit(FindPrize("PrizeCenterPanel"));
  Shot("centre");

  PrizeLuckyDrawPanel::ShowPanel();
  Step(0.7);
  // A fixed step count makes the timing repeatable: 2.05 s after the video pays the draw is still
  // running, and 8 s later the collect panel must be open.
  LuckyDrawRoutine::ForceRandomCount(30);
  PressPrize("PrizeLuckyDrawPanel/Back/StartDrawBtn");
  FinishVideo();
  Step(2.05);
  ExpectTextsFit(FindPrize("PrizeLuckyDrawPanel"));
  Shot("draw");
  Step(8.0);
  ASSERT_TRUE(PrizeShown("CollectPrizePanel"));
  ExpectTextsFit(FindPrize("CollectPrizePanel"));
  Shot("collect");
  CollectPrizePanel::Panel().GetBtnBtn->Press();
  Step(0.6);
  PrizeLuckyDrawPanel::Panel().Hide();
  PrizeCenterPanel::Panel().Hide();
  Step(0.6);

  Manager().prizeMode = 3;
  RdmNS::RdmApi::IncShowAdNumber();
  GiftDetailPanel::ShowPanel();
  Step(0.7);
  ExpectTextsFit(FindPrize("GiftDetailPanel"));
  Shot("gift");
  // Checked last, so the log covers the panels shown above. The second check catches keys without
  // a text in this column, such as "has no jtext text".
  EXPECT_FALSE(log.Contains("is not in the table")) << GetParam();
  EXPECT_FALSE(log.Contains(std::string("has no ") + GetParam() + " text")) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Columns, PrizePanelLookTest,
                         ::testing::Values("etext", "artext", "jtext", "rtext", "thtext", "hitext"));

}  // namespace
}  // namespace reward::testing
