// The prize centre end to end: the real main scene, headless, against the real redeem and log
// services on ephemeral loopback ports. A player with enough pieces redeems a prize from the
// centre through the address panel; the operator's tool lists the one prize order the service
// recorded, and the result panel shows its id. With the service down the failure shows and the
// prize stays redeemable.

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/TestDriver.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeOrderClient.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/e2e/support/MainSceneE2e.h"
#include "tests/server/support/HttpClient.h"

namespace {

const std::string kLayer = "Canvas/RewardCollectLayer/RedeemLayer/";

class PrizeE2e : public e2e::MainSceneE2e {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::SetUp());
    StartLogService();
    // The shipped rules: the first iPhone12 item is worth 100 pieces.
    StartRedeemService();
  }

  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::StartGame());
    ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_OPEN);
    ASSERT_TRUE(WaitUntilLoaded());
  }

  // Enough pieces for the phone, the first wallet closed, the centre open from the entry strip.
  void OpenTheCentreWithEnoughPieces() {
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, "iPhone12", 100.0f);
    reward::CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName::iPhone12);
    if (Shown(kLayer + "RdmWalletDetailPanelPayPal"))
      Press(kLayer + "RdmWalletDetailPanelPayPal/Back/TopLayout/CloseBtn");
    Press("Canvas/HUD/HudBalanceLabels/RdmEntryCenterPanel/PrizeEntryBtn");
    ASSERT_TRUE(Shown(kCentre));
    ASSERT_TRUE(Shown(kFirstRow + "/RedeemBtn"));
    EXPECT_EQ(TextAt(kFirstRow + "/RedeemBtn/RedeemBtnText"), "Redeem");
    Press(kFirstRow + "/RedeemBtn");
    ASSERT_TRUE(Shown(kAddress));
  }
  void TypeAddress(const std::string& email) {
    Type(kAddress + "/Back/NameInput", "Dana O'Neil");
    Type(kAddress + "/Back/PhoneNumberInput", "+44 20 7946 0000");
    Type(kAddress + "/Back/EmailInput", email);
    Type(kAddress + "/Back/AddressLine1Input", "12 Harbour Road");
    Type(kAddress + "/Back/AddressLine2Input", "Flat 4");
    Type(kAddress + "/Back/CityInput", "Leeds");
  }

  const std::string kCentre = "Canvas/PrizeLayer/PrizeCenterPanel";
  const std::string kFirstRow = kCentre + "/PrizeCentent/PrizeMask/PrizeContent/PrizeRow";
  const std::string kAddress = kLayer + "SubmitAddressInfoPanel";
  const std::string kResult = kLayer + "SubmitResultPanel";
};

TEST_F(PrizeE2e, RedeemingAPrizeRecordsOneOrderAndShowsItsId) {
  StartGame();
  OpenTheCentreWithEnoughPieces();
  TypeAddress("dana@@example");
  Press(kAddress + "/Back/SubmitBtn");
  ASSERT_TRUE(Shown(kResult));
  EXPECT_EQ(TextAt(kResult + "/Back/Result"), "Email address error.");
  EXPECT_TRUE(Shown(kAddress));
  EXPECT_TRUE(services->PrizeOrders().empty());
  Press(kResult + "/Back/OkBtn");

  Type(kAddress + "/Back/EmailInput", "dana@example.com");
  ButtonAt(kAddress + "/Back/SubmitBtn")->Press();
  bool waited = false;
  ASSERT_TRUE(driver->StepUntil(
      [&] {
        waited = waited || Shown(kLayer + "WaitingPanel");
        return Shown(kResult);
      },
      2000));
  EXPECT_TRUE(waited);
  EXPECT_EQ(TextAt(kResult + "/Back/Title"), "SUBMITTED");
  const std::string idText = TextAt(kResult + "/Back/Id");
  ASSERT_TRUE(std::regex_match(idText, std::regex("ID:[0-9]{6,}"))) << idText;

  const std::vector<nlohmann::json> orders = services->PrizeOrders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["orderId"], idText.substr(3));
  EXPECT_EQ(orders[0]["prizeId"], 1);
  EXPECT_EQ(orders[0]["address"]["email"], "dana@example.com");
  EXPECT_EQ(orders[0]["address"]["name"], "Dana O'Neil");
  EXPECT_EQ(orders[0]["address"]["city"], "Leeds");
  // The address never reaches the game's log.
  EXPECT_FALSE(capture.Contains("Harbour Road"));
  EXPECT_FALSE(capture.Contains("dana@example.com"));

  // The client sends the same order again (its answer lost on the way): still one order, with
  // the same id.
  reward::PrizeOrder order = reward::PrizeOrder::For(reward::PrizeCenterManager::Instance->prizeConfigs[0]);
  order.name = "Dana O'Neil";
  order.phoneNumber = "+44 20 7946 0000";
  order.email = "dana@example.com";
  order.addressLine1 = "12 Harbour Road";
  order.addressLine2 = "Flat 4";
  order.city = "Leeds";
  const std::string body =
      reward::PrizeOrderClient::RequestBody(order, RdmNS::RdmSdk::GetInstance()->initInfo);
  const std::optional<std::string> encrypted = RdmNS::RdmBase::AesEncryptorBase64(body, aesKey);
  ASSERT_TRUE(encrypted);
  server::test::HttpClient http;
  const server::test::HttpResult again =
      http.Post(services->Redeem().Url() + "/prizeOrderV2", *encrypted, {"Content-Type: text/plain"});
  ASSERT_EQ(again.status, 200) << again.body;
  std::string error;
  EXPECT_EQ(
      reward::PrizeOrderClient::ReadAnswer(RdmNS::RdmBase::AesDecryptorBase64(again.body, aesKey), error),
      idText.substr(3))
      << error;
  EXPECT_EQ(services->PrizeOrders().size(), 1u);

  driver->StepSeconds(0.6);
  EXPECT_EQ(TextAt(kFirstRow + "/RedeemBtn/RedeemBtnText"), "Redeemed");
  EXPECT_FALSE(ButtonAt(kFirstRow + "/RedeemBtn")->IsInteractable());
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::iPhone12), 100.0f);
}

TEST_F(PrizeE2e, WithTheServiceDownTheFailureShowsAndThePrizeStaysRedeemable) {
  StartGame();
  OpenTheCentreWithEnoughPieces();
  services->StopRedeem();
  TypeAddress("dana@example.com");
  ButtonAt(kAddress + "/Back/SubmitBtn")->Press();
  ASSERT_TRUE(driver->StepUntil([&] { return Shown(kResult); }, 4000));
  EXPECT_EQ(TextAt(kResult + "/Back/Title"), "FAIL TO SUBMIT");
  EXPECT_EQ(TextAt(kResult + "/Back/Result"), "Server not responding.");
  EXPECT_FALSE(Shown(kLayer + "WaitingPanel"));
  Press(kResult + "/Back/OkBtn");
  EXPECT_EQ(TextAt(kFirstRow + "/RedeemBtn/RedeemBtnText"), "Redeem");
  EXPECT_TRUE(ButtonAt(kFirstRow + "/RedeemBtn")->IsInteractable());
  EXPECT_EQ(engine::Prefs::Shared().GetInt("IsPrizeRedeemediPhone12"), 0);
  EXPECT_TRUE(services->PrizeOrders().empty());
}

// The prize entry opens the panel of the content's mode; mode 3 hides the puzzle count.
TEST_F(PrizeE2e, TheEntryOpensThePanelOfEachMode) {
  StartGame();
  if (Shown(kLayer + "RdmWalletDetailPanelPayPal"))
    Press(kLayer + "RdmWalletDetailPanelPayPal/Back/TopLayout/CloseBtn");
  reward::PrizeCenterManager* manager = reward::PrizeCenterManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->prizeMode, 1);  // as shipped
  EXPECT_GE(manager->prizeConfigs.size(), 8u);
  const std::string entry = "Canvas/HUD/HudBalanceLabels/RdmEntryCenterPanel/PrizeEntryBtn";
  struct Case {
    int mode;
    std::string panel, back;
  };
  const Case cases[] = {
      {1, kCentre, kCentre + "/TopContent/BackBtn"},
      {2, "Canvas/PrizeCenter2Layer/PrizeCenter2Panel",
       "Canvas/PrizeCenter2Layer/PrizeCenter2Panel/TopContent/BackBtn"},
      {3, "Canvas/PrizeLayer/GiftDetailPanel", "Canvas/PrizeLayer/GiftDetailPanel/Back/CloseBtn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    manager->prizeMode = c.mode;
    driver->StepSeconds(0.1);
    Press(entry);
    EXPECT_TRUE(Shown(c.panel));
    // TP_KEEP_SHOTS=DIR keeps a look at each mode's panel in the main scene.
    if (const char* keep = std::getenv("TP_KEEP_SHOTS"); keep && *keep) {
      driver->StepFrame();
      Shot("prize_main_mode" + std::to_string(c.mode));
    }
    Press(c.back);
    driver->StepSeconds(0.6);
    EXPECT_FALSE(Shown(c.panel));
  }
}

}  // namespace
