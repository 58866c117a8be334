// Every redeem panel drawn headless from its prefab in English, Arabic and Japanese (texts from
// the UI text table): each shown text fits the height of its box, and the HUD's balance labels
// keep clear of their plus buttons at the largest balance. TP_KEEP_SHOTS=DIR keeps the
// screenshots there for a look.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/UiText.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/RdmWalletDetailPanel.h"
#include "reward/redeem/RedeemCardDetailPanel.h"
#include "reward/redeem/RedeemNoticePanels.h"
#include "reward/redeem/RedeemText.h"
#include "reward/redeem/RedeemedListPanel.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/RdmApi.h"
#include "tests/reward/redeem/RedeemSceneFixture.h"
#include "ui/RdmReusePanelManager.h"

namespace reward::testing {
namespace {

using ui::CurrencyName;

// Runs the redeem scene once per column of the UI text table. The test parameter is the column
// name: it selects the texts in SetUp and also ends up in failure messages and in the names of
// kept screenshots.
class RedeemPanelLookTest : public RedeemSceneFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // Shot draws through this renderer, so it goes in ahead of the base class's own step.
  void BeforePanels() override {
    AddLookRenderer();
    RedeemSceneFixture::BeforePanels();
  }
  void SetUp() override {
    RedeemSceneFixture::SetUp();
    game::LoadUiTexts(GetParam());
    // A fatal failure in SetUp makes googletest skip the test body, so no panel is measured with
    // texts that did not load.
    ASSERT_EQ(game::UiTextLoadError(), "");
  }
  void TearDown() override {
    // The loaded column is not held by the fixture, so it is put back here; otherwise a later test
    // in the same process could start in this language.
    game::ResetUiTexts();
    RedeemSceneFixture::TearDown();
  }

  // Every shown text of the panel fits the height of its box at its width.
  void ExpectTextsFit(const std::string& panel) {
    engine::GameObject* root = Find(panel);
    // ASSERT leaves only this helper. The calling test goes on with its next panel, already marked
    // as failed.
    ASSERT_NE(root, nullptr) << panel;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(false)) {
      if (text->text.empty()) continue;
      const engine::RectTransform* rect = text->GetGameObject().GetRectTransform();
      // Two units of slack: a box 40 high takes a text of 42 but not one of 42.5. Only the height
      // is compared here, so a text that wraps into too many lines is what fails.
      EXPECT_LE(text->PreferredSize().y, rect->Size().y + 2.0f)
          << GetParam() << " " << text->GetGameObject().Path() << ": \"" << text->text << "\"";
    }
  }
  void Shot(const std::string& name) {
    d.StepFrame();
    // An empty TP_KEEP_SHOTS counts as unset. Kept files carry the column name so that the
    // languages do not overwrite each other; temporary ones carry the process id so that test
    // processes running side by side do not share a file, and are removed at once.
    const char* keep = std::getenv("TP_KEEP_SHOTS");
    const std::filesystem::path file =
        keep && *keep
            ? std::filesystem::path(keep) / (name + "_" + GetParam() + ".png")
            : std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
    if (!(keep && *keep)) std::filesystem::remove(file);
  }
  // Adds to the balance rather than setting it, then brings the displayed balance level with the
  // true one; the labels under test show the displayed one.
  void Give(CurrencyName currency, float amount) {
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, std::string(ui::CurrencyNameText(currency)),
                                   amount);
    CurrencyManager::SyncTheDisplayCurrencyToTrue(currency);
  }
  // The path serves both to find the panel and to name its screenshot, so it must be a plain root
  // name without slashes. The waits let the panel finish showing before it is measured, and finish
  // hiding before the next one is shown.
  void ShowAndLook(ui::UIPanel& panel, std::vector<std::any> args, const std::string& path) {
    panel.Show(std::move(args));
    Step(0.7);
    ExpectTextsFit(path);
    Shot(path);
    panel.Hide();
    Step(0.6);
  }
};

TEST_P(RedeemPanelLookTest, EveryPanelInTheLanguage) {
  // With this type, pressing a card's button leads to the account panel and then to a delivery
  // order, so it has to be set before the Amazon card is pressed. PayPal is left as it is.
  const_cast<CurrencyConfig&>(CurrencyManager::GetCurrencyConfig(CurrencyName::Amazon)).redeemTaskType =
      RedeemTaskType::CountDownTask;
  // Set before the mode opens, so the time service has an answer and the order's deadline counts
  // from a fixed moment.
  serverMillis = 1766743200000LL;
  OpenThroughBridge();
  Step(0.7);
  // The first PayPal card needs 10 and the second 10.7, so 10.5 draws one card that can be
  // redeemed beside one that cannot.
  Give(CurrencyName::PayPal, 10.5f);
  // Enough for the first Amazon card, which holds 10 when ordered and leaves 2.
  Give(CurrencyName::Amazon, 12.0f);
  ExpectTextsFit("RdmWalletDetailPanelPayPal");
  ExpectTextsFit("RdmEntryCenterPanel");
  Shot("wallet_paypal");
  // The first opening of the mode brought this wallet up by itself; it goes away before the Amazon
  // one is shown.
  ui::RdmReusePanelManager::GetPanel<RdmWalletDetailPanel>(CurrencyName::PayPal).Hide();
  Step(0.6);

  // An open delivery order on the first gift card.
  auto& amazon = ui::RdmReusePanelManager::GetPanel<RdmWalletDetailPanel>(CurrencyName::Amazon);
  amazon.Show();
  Step(0.7);
  auto* wallet = static_cast<RdmWalletDetailPanel*>(&amazon);
  wallet->Cards().at(0)->button->Press();
  Step(0.7);
  ExpectTextsFit("SubmitAccountInfoPanel");
  Shot("account_amazon");
  // Both texts must pass the panel's address checks, or it stays open and no order is made.
  // Nothing is sent to the service yet: an order goes out only once its videos are watched.
  Submit("gift@example.com", "gift@example.com");
  Step(0.7);
  ExpectTextsFit("RdmWalletDetailPanelAmazon");
  Shot("wallet_amazon_order");
  amazon.Hide();
  Step(0.6);

  const RdmNS::RdmItem item = *RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, 0);
  ShowAndLook(ui::RdmReusePanelManager::GetPanel<RedeemCardDetailPanel>(CurrencyName::PayPal), {item, 0},
              "RedeemCardDetailPanelPayPal");
  ShowAndLook(SubmitAccountInfoPanel::Panel(), {CurrencyName::PayPal}, "SubmitAccountInfoPanel");
  ShowAndLook(SubmitAddressInfoPanel::Panel(), {}, "SubmitAddressInfoPanel");
  for (SubmitResultType type : {SubmitResultType::SubmitSuccess, SubmitResultType::SubmitFailed,
                                SubmitResultType::AddressError, SubmitResultType::EmailError})
    ShowAndLook(SubmitResultPanel::Panel(), {CurrencyName::PayPal, type, std::string("1766743200000042")},
                "SubmitResultPanel");
  ShowAndLook(ui::RdmReusePanelManager::GetPanel<RedeemedListPanel>(CurrencyName::PayPal), {},
              "RedeemedListPanelPayPal");
  ShowAndLook(ui::RdmReusePanelManager::GetPanel<RedeemCashNotEnoughPanel>(CurrencyName::PayPal), {},
              "RedeemCashNotEnoughPanelPayPal");
  ShowAndLook(ui::RdmReusePanelManager::GetPanel<RedeemRulesPanel>(CurrencyName::Amazon), {},
              "RedeemRulesPanelAmazon");
  // Only drawn, without a text check.
  WaitingPanel::Panel().Show();
  Step(0.3);
  Shot("WaitingPanel");
  WaitingPanel::Panel().Hide();
  // Every text came from the table's column.
  EXPECT_FALSE(log.Contains("is not in the table")) << GetParam();
  // A text missing from the column could still fit its box, so the height checks alone would not
  // notice it. The log is read last, after every panel has been shown.
  EXPECT_FALSE(log.Contains(std::string("has no ") + GetParam() + " text")) << GetParam();
}

// At the largest balance a label shows, its text still ends before the plus of its pill.
TEST_P(RedeemPanelLookTest, HudBalanceLabelsKeepClearOfTheirButtons) {
  OpenThroughBridge();
  Step(0.7);
  ui::RdmReusePanelManager::GetPanel<RdmWalletDetailPanel>(CurrencyName::PayPal).Hide();
  Step(0.7);
  for (CurrencyName c : {CurrencyName::PayPal, CurrencyName::Amazon, CurrencyName::iPhone12})
    Give(c, 99999.99f);
  Step(0.2);
  for (const char* name : {"Amazon", "iPhone12"}) {
    engine::GameObject* label = hud->FindChild(std::string(name) + "Holder/" + name + "Label");
    ASSERT_TRUE(label && label->ActiveInHierarchy()) << name;
    engine::Text* text = label->FindChild("Text")->GetComponent<engine::Text>();
    // The whole amount must be there: a shortened number would pass the width check below without
    // testing anything.
    EXPECT_NE(text->text.find("99999"), std::string::npos) << text->text;
    const engine::RectTransform* box = text->GetGameObject().GetRectTransform();
    // Measured from the middle of the label: the text is centred on its box, so half its width
    // lies to the right.
    const float textEnd = box->anchoredPosition.x + text->PreferredSize().x / 2.0f;
    // The pill's plus is drawn from x 266 of its 320 units.
    const float width = label->GetRectTransform()->Size().x;
    // Turns the distance from the left edge into one from the middle, to compare with textEnd. For
    // a label 320 wide the plus starts at 266 - 160 = 106, so a text centred at 0 must be narrower
    // than 212.
    const float plusStart = width * 266.0f / 320.0f - width / 2.0f;
    EXPECT_LT(textEnd, plusStart) << name << " " << text->text;
    EXPECT_LE(text->PreferredSize().y, box->Size().y);
  }
  // The entry strip's balances stay inside their buttons.
  for (const char* entry : {"PayPalCardEntryBtn/PayPalBalance", "AmazonCardEntryBtn/AmazonBalance"}) {
    auto* text = At<engine::Text>(std::string("RdmEntryCenterPanel/") + entry);
    ASSERT_NE(text, nullptr);
    // In the language's decimal separator (and digits): the whole and the cents are there.
    const bool shown =
        text->text.find("99999") != std::string::npos || text->text.find("٩٩٩٩٩") != std::string::npos;
    EXPECT_TRUE(shown) << text->text;
    EXPECT_LE(text->PreferredSize().x, 136.0f) << entry;
  }
  Shot("hud_labels");
}

// Both tests above run for each of the seven columns. A new language is covered by adding its
// column name here.
INSTANTIATE_TEST_SUITE_P(Columns, RedeemPanelLookTest,
                         ::testing::Values("etext", "artext", "jtext", "rtext", "gtext", "thtext", "hitext"));

}  // namespace
}  // namespace reward::testing

namespace reward::testing {
namespace {

// The entry strip on other screen shapes: below the layout on long screens, smaller on
// squarer ones.
struct Shape {
  int width, height;
  // What the entry buttons should do on this screen: how far they sit below their prefab position,
  // and their local scale.
  float drop, scale;
};

// Gives the scene a headless screen of the parameter's size and a canvas before the panels' own
// step, so the ratio is settled by the time the entry strip opens.
class EntryCentreShapeTest : public RedeemSceneFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  void BeforePanels() override {
    engine::RenderOptions o;
    o.headless = true;
    o.width = GetParam().width;
    o.height = GetParam().height;
    d.engine.AddSubsystem<engine::Renderer>(d.engine, o);
    engine::InstallUi(d.engine);
    canvas->AddComponent<engine::Canvas>();
    RedeemSceneFixture::BeforePanels();
  }
};

TEST_P(EntryCentreShapeTest, EntryButtonsFollowTheScreenRatio) {
  // Read before the mode opens, because opening is what moves the buttons; the expected drop is
  // relative to these prefab positions.
  std::map<std::string, float> layoutY;
  for (const char* name : {"PayPalCardEntryBtn", "AmazonCardEntryBtn", "TaskEntryBtn"})
    layoutY[name] = Find(std::string("RdmEntryCenterPanel/") + name)->GetRectTransform()->anchoredPosition.y;
  OpenThroughBridge();
  Step(0.2);
  ASSERT_TRUE(Shown("RdmEntryCenterPanel"));
  // The strip itself stays at the same height on every shape; only its buttons move or shrink.
  EXPECT_FLOAT_EQ(Find("RdmEntryCenterPanel")->GetRectTransform()->anchoredPosition.y, 251.0f);
  for (const auto& [name, y] : layoutY) {
    const engine::RectTransform* rect = Find(std::string("RdmEntryCenterPanel/") + name)->GetRectTransform();
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, y - GetParam().drop) << name;
    EXPECT_FLOAT_EQ(rect->LocalScale().x, GetParam().scale) << name;
  }
}

// Height over width is about 2.22, 1.78 and 1.33. The middle one keeps the prefab layout, the long
// one lowers the buttons by 80, and the squarer one scales them to 0.9 without moving them.
INSTANTIATE_TEST_SUITE_P(Screens, EntryCentreShapeTest,
                         ::testing::Values(Shape{1080, 2400, 80.0f, 1.0f}, Shape{1080, 1920, 0.0f, 1.0f},
                                           Shape{1536, 2048, 0.0f, 0.9f}));

}  // namespace
}  // namespace reward::testing
