// Cash-out end to end: the real main scene, headless, against the real redeem and log services
// on ephemeral loopback ports. The player is given a balance, goes from the wallet through the
// card's conditions and the account panel to the service, and the operator's tool lists what
// arrived.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/network/NetworkStatus.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemCardUI.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/RedeemActiveTask.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmCallbackManager.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/e2e/support/MainSceneE2e.h"
#include "tests/server/support/HttpClient.h"

namespace {

namespace fs = std::filesystem;

// Checks that a cash-out leaves the same result in three places: the text on the panels, the
// client's balance and the rows the service recorded. The fixture writes the rules and starts both
// services before the game launches, then walks the UI to the account panel. Two tests take the
// PayPal card from there, one with the service up and one with it stopped. The third takes a gift
// card, whose request leaves only once its task is done. Where a request succeeds, the ID read
// from the result panel is looked for in the service's row, which ties the two sides together.
const std::string kLayer = "Canvas/RewardCollectLayer/RedeemLayer/";

class CashoutE2e : public e2e::MainSceneE2e {
 protected:
  // The base SetUp has to come first, because the rules are written under its dir. The rules file
  // has to be complete before StartRedeemService is given its folder.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::SetUp());
    // The shipped rules with the first PayPal card's conditions lowered to one video and the
    // first active day, so a new player can meet them in the test.
    fs::create_directories(dir / "rules");
    nlohmann::json rules = nlohmann::json::parse(std::ifstream(e2e::ShippedRules() / "default.json"));
    // Only item 0 of the PayPal entry changes. The Amazon rules stay as shipped, and the gift card
    // test relies on that for its two cards and its target of 10.
    for (auto& currency : rules["data"]["mulit_currency"])
      if (currency["currency"] == "PayPal")
        currency["item_configs"][0]["item_conditions"] = {
            {{"name", "show_ad_number"}, {"param", "1"}, {"op", "moreThan"}},
            {{"name", "active_day"}, {"param", "1"}, {"op", "moreThan"}}};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the service starts.
    std::ofstream(dir / "rules" / "default.json") << rules.dump(1);
    StartLogService();
    StartRedeemService(dir / "rules");
  }

  // Hides the base StartGame and adds two waits: first for the status to become RDM_OPEN, then for
  // loading to finish. The wrapper macro is needed because a fatal assertion in a called function
  // returns from that function alone.
  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::StartGame());
    ASSERT_TRUE(
        driver->StepUntil([] { return RdmNS::RdmApi::GetRdmStatus() == RdmNS::RdmStatus::RDM_OPEN; }, 4000));
    ASSERT_TRUE(WaitUntilLoaded());
  }

  reward::RedeemCardUI* Card(int index) {
    engine::GameObject* layout =
        Find(kLayer + "RdmWalletDetailPanelPayPal/Back/RedeemCardScroll/RedeemCardLayout");
    // A negative index turns into a huge size_t in the cast, so it fails this bound as well and
    // gives null, like an index past the last card.
    if (!layout || static_cast<size_t>(index) >= layout->Children().size()) return nullptr;
    return layout->Children()[static_cast<size_t>(index)]->GetComponent<reward::RedeemCardUI>();
  }
  // A balance and the card's sub-tasks for the first PayPal card, then its detail panel open.
  void ReachTheFirstCardsAccountPanel() {
    // 150 is more than the first card's 100, so a successful cash-out leaves 50 and a refused one
    // leaves 150. Both results can be told from an empty balance.
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, "PayPal", 150.0f);
    reward::CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName::PayPal);
    ASSERT_NE(reward::RdmTaskManager::Instance.Get(), nullptr);
    // The lowered rule has param 1, so a single counted video is expected to satisfy it. The
    // interactable button below confirms that the card's conditions are met.
    reward::RdmTaskManager::Instance->AddTaskCount(reward::RdmTaskType::WatchVideo, 1);
    // The wallet may already be open from the game's first opening, so the label is pressed only
    // when the panel is not showing.
    if (!Shown(kLayer + "RdmWalletDetailPanelPayPal")) Press("Canvas/HUD/WalletLabel");
    ASSERT_TRUE(Shown(kLayer + "RdmWalletDetailPanelPayPal"));
    reward::RedeemCardUI* card = Card(0);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->button.Get(), nullptr);
    EXPECT_TRUE(card->button->IsInteractable());
    card->button->Press();
    driver->StepSeconds(0.6);
    const std::string detail = kLayer + "RedeemCardDetailPanelPayPal";
    ASSERT_TRUE(Shown(detail));
    EXPECT_EQ(TextAt(detail + "/Back/BottomLayout/RedeemBtn/PanelDetail"),
              "Withdraw cash after meeting 3 condtions.");
    Press(detail + "/Back/BottomLayout/RedeemBtn");
    ASSERT_TRUE(Shown(kLayer + "SubmitAccountInfoPanel"));
  }
};

TEST_F(CashoutE2e, TaskPathSubmitsOnceAndShowsTheServicesId) {
  StartGame();
  // The first opening shows the PayPal wallet, and spends the first wallet only then.
  EXPECT_TRUE(Shown(kLayer + "RdmWalletDetailPanelPayPal"));
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 1);
  EXPECT_TRUE(Shown("Canvas/HUD/HudBalanceLabels/RdmEntryCenterPanel"));
  for (const char* label : {"Canvas/HUD/WalletLabel", "Canvas/HUD/HudBalanceLabels/AmazonHolder/AmazonLabel",
                            "Canvas/HUD/HudBalanceLabels/iPhone12Holder/iPhone12Label"})
    EXPECT_TRUE(Shown(label)) << label;
  ReachTheFirstCardsAccountPanel();

  const std::string account = kLayer + "SubmitAccountInfoPanel/Back/";
  const std::string result = kLayer + "SubmitResultPanel";
  // The spaces around the account are deliberate. This field is not typed again, yet the recorded
  // row below must hold the address without them, so they have to be trimmed on the way.
  Type(account + "AccountInput", "  player@example.com ");
  Type(account + "EmailInput", "player@@example.com");
  Press(account + "SubmitBtn");
  ASSERT_TRUE(Shown(result));
  // A malformed address is refused before anything is sent: the account panel stays open for
  // correction and the service has no rows.
  EXPECT_EQ(TextAt(result + "/Back/Result"), "Email address error.");
  EXPECT_TRUE(Shown(kLayer + "SubmitAccountInfoPanel"));
  EXPECT_TRUE(services->SubmissionRows().empty());
  Press(result + "/Back/OkBtn");
  EXPECT_FALSE(Shown(result));

  Type(account + "EmailInput", "player@example.com");
  // The bytes the client is about to send, to send them again below.
  const RdmNS::RdmItem* item = reward::RdmSdkManager::GetTargetRdmItem(ui::CurrencyName::PayPal, 0);
  ASSERT_NE(item, nullptr);
  // The body has to be taken before the submit. The balance falls from 150 to 50 afterwards, while
  // the row expected below carries the 150.
  const std::string sentBody = RdmNS::RdmSdk::GetInstance()->rdmCallbackManager->RequestBody(
      "player@example.com", "player@example.com", *item);
  ButtonAt(account + "SubmitBtn")->Press();
  // The waiting panel covers the screen once the account panel has closed, until the answer.
  bool waited = false;
  // The waiting panel is gone again by the time the result shows, so it is sampled at each check
  // and waited keeps the first sighting. Looking only after the loop would miss it.
  ASSERT_TRUE(driver->StepUntil(
      [&] {
        waited = waited || Shown(kLayer + "WaitingPanel");
        return Shown(result);
      },
      2000));
  EXPECT_TRUE(waited);
  EXPECT_FALSE(Shown(kLayer + "WaitingPanel"));
  EXPECT_EQ(TextAt(result + "/Back/Title"), "SUBMITTED");
  const std::string idText = TextAt(result + "/Back/Id");
  // The ID is "ID:" followed by at least six digits; substr(3) below drops the prefix to get the
  // bare number the service stores.
  EXPECT_TRUE(std::regex_match(idText, std::regex("ID:[0-9]{6,}"))) << idText;
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::PayPal), 50.0f);
  driver->StepSeconds(0.6);
  const std::string detail = kLayer + "RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn";
  EXPECT_EQ(TextAt(detail + "/RedeemBtnText"), "Redeemed");
  EXPECT_FALSE(ButtonAt(detail)->IsInteractable());

  std::vector<std::string> rows = services->SubmissionRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("\tpending\t"), std::string::npos) << rows[0];
  // The tabs make whole fields match, so 100 cannot match inside 1000. In order they are the
  // currency, the item, its value of 100, the balance of 150 before the payout, the account, the
  // email and the ID.
  EXPECT_NE(rows[0].find("\tPayPal\tPayPal 100\t100\t150\tplayer@example.com\tplayer@example.com\t" +
                         idText.substr(3)),
            std::string::npos)
      << rows[0];

  // The client sends the same request again (its answer lost on the way): still one submission,
  // answered with the same ID.
  server::test::HttpClient http;
  // The replay bypasses the game but goes through the same encryption and Base64 step with the
  // test's key. An empty optional means encryption failed.
  const std::optional<std::string> encrypted = RdmNS::RdmBase::AesEncryptorBase64(sentBody, aesKey);
  ASSERT_TRUE(encrypted);
  const server::test::HttpResult again =
      http.Post(services->Redeem().Url() + "/submitV2", *encrypted, {"Content-Type: text/plain"});
  ASSERT_EQ(again.status, 200) << again.body;
  const std::optional<std::string> answer = RdmNS::RdmBase::AesDecryptorBase64(again.body, aesKey);
  ASSERT_TRUE(answer);
  const nlohmann::json resent = nlohmann::json::parse(*answer, nullptr, false);
  // Getting the first ID back shows that the service recognised the repeat, and the row count
  // below shows that it stored nothing new.
  EXPECT_EQ("ID:" + resent["data"]["reviewId"].get<std::string>(), idText) << *answer;
  EXPECT_EQ(services->SubmissionRows().size(), 1u);
}

TEST_F(CashoutE2e, ServiceDownSaysTheServerIsNotRespondingAndKeepsTheBalance) {
  StartGame();
  ReachTheFirstCardsAccountPanel();
  // The service stays up through the launch and the walk to the panel and stops just before the
  // submit, so the submission is the step that meets the outage.
  services->StopRedeem();
  const std::string account = kLayer + "SubmitAccountInfoPanel/Back/";
  Type(account + "AccountInput", "player@example.com");
  Type(account + "EmailInput", "player@example.com");
  ButtonAt(account + "SubmitBtn")->Press();
  const std::string result = kLayer + "SubmitResultPanel";
  ASSERT_TRUE(driver->StepUntil([&] { return Shown(result); }, 4000));
  EXPECT_EQ(TextAt(result + "/Back/Title"), "FAIL TO SUBMIT");
  EXPECT_EQ(TextAt(result + "/Back/Result"), "Server not responding.");
  EXPECT_FALSE(Shown(result + "/Back/Id"));
  EXPECT_FALSE(Shown(kLayer + "WaitingPanel"));
  // Both the true and the displayed cash must read 150 after the failure. Checking one alone would
  // miss a balance that was restored in only one place.
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::PayPal), 150.0f);
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetDisplayCash(ui::CurrencyName::PayPal), 150.0f);
  // The account entered stays stored; the card stays redeemable.
  EXPECT_EQ(reward::RdmRedeemManager::Instance->GetAccount(ui::CurrencyName::PayPal).email,
            "player@example.com");
  driver->StepSeconds(0.6);
  EXPECT_TRUE(ButtonAt(kLayer + "RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn")->IsInteractable());
}

// The delivery-order path of gift cards: the value is held while the order runs, and the
// completed order reaches the service as a redeem request for the card's item.
TEST_F(CashoutE2e, CompletedDeliveryOrderIsSentToTheService) {
  StartGame();
  // The first opening leaves the PayPal wallet showing, so it is closed before the Amazon label on
  // the HUD is pressed.
  Press(kLayer + "RdmWalletDetailPanelPayPal/Back/TopLayout/CloseBtn");
  RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, "Amazon", 60.0f);
  reward::CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName::Amazon);
  Press("Canvas/HUD/HudBalanceLabels/AmazonHolder/AmazonLabel");
  const std::string wallet = kLayer + "RdmWalletDetailPanelAmazon";
  ASSERT_TRUE(Shown(wallet));
  engine::GameObject* layout = Find(wallet + "/Back/RedeemCardScroll/RedeemCardLayout");
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->Children().size(), 2u);
  reward::RedeemCardUI* card = layout->Children()[0]->GetComponent<reward::RedeemCardUI>();
  card->button->Press();
  driver->StepSeconds(0.6);
  Type(kLayer + "SubmitAccountInfoPanel/Back/AccountInput", "gift@example.com");
  Type(kLayer + "SubmitAccountInfoPanel/Back/EmailInput", "gift@example.com");
  Press(kLayer + "SubmitAccountInfoPanel/Back/SubmitBtn");
  // For this card, submitting the account starts a task instead of sending a request. The 50 is
  // already taken from the 60, which leaves 10, and the service still has no rows.
  ASSERT_NE(card->ActiveTask(), nullptr);
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::Amazon), 10.0f);
  const int target = card->ActiveTask()->TargetCount();
  EXPECT_EQ(target, 10);  // the shipped rules' "show_ad_number" of the first gift card
  EXPECT_TRUE(services->SubmissionRows().empty());
  // The videos are counted one at a time, so with a target of 10 the tenth call completes the
  // order, and that sends the request.
  for (int i = 0; i < target; ++i)
    reward::RdmTaskManager::Instance->AddTaskCount(reward::RdmTaskType::WatchVideo, 1);
  const std::string result = kLayer + "SubmitResultPanel";
  ASSERT_TRUE(driver->StepUntil([&] { return Shown(result); }, 2000));
  EXPECT_EQ(TextAt(result + "/Back/Title"), "SUBMITTED");
  const std::string idText = TextAt(result + "/Back/Id");
  EXPECT_TRUE(std::regex_match(idText, std::regex("ID:[0-9]{6,}"))) << idText;
  EXPECT_EQ(card->ActiveTask(), nullptr);
  EXPECT_EQ(card->successRedeemText->text, "REDEEMED\n" + idText);
  // Still 10: the value was taken when the order started, and completing it must not charge a
  // second time.
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::Amazon), 10.0f);
  std::vector<std::string> rows = services->SubmissionRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(
      rows[0].find("\tAmazon\tAmazon 50\t50\t60\tgift@example.com\tgift@example.com\t" + idText.substr(3)),
      std::string::npos)
      << rows[0];
}

}  // namespace
