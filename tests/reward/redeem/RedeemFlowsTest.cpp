// The redeem panels on the real prefabs against a fake redeem service: card conditions, both
// redeem paths, the account panel's checks, delivery orders on the server's clock, the entry
// centre.

#include <cmath>

#include <gtest/gtest.h>

#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/RdmRedeemCardConfig.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RdmTestPanelEntry.h"
#include "reward/redeem/RdmWalletDetailPanel.h"
#include "reward/redeem/RedeemCardDetailPanel.h"
#include "reward/redeem/RedeemCardUI.h"
#include "reward/redeem/RedeemNoticePanels.h"
#include "reward/redeem/RedeemedListPanel.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskDateTime.h"
#include "sdk/rdm/RdmApi.h"
#include "tests/reward/redeem/RedeemSceneFixture.h"
#include "ui/RdmReusePanelManager.h"

namespace reward::testing {
namespace {

using ui::CurrencyName;

constexpr long long kDay1At10 = 1766743200000LL;  // 2025-12-26 10:00:00 UTC

class RedeemFlowsTest : public RedeemSceneFixture {
 protected:
  void Give(CurrencyName currency, float amount) {
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, std::string(ui::CurrencyNameText(currency)),
                                   amount);
    CurrencyManager::SyncTheDisplayCurrencyToTrue(currency);
  }
  RedeemCardUI* Card(const std::string& wallet, int index) {
    engine::GameObject* layout = Find(wallet + "/Back/RedeemCardScroll/RedeemCardLayout");
    if (!layout || static_cast<size_t>(index) >= layout->Children().size()) return nullptr;
    return layout->Children()[static_cast<size_t>(index)]->GetComponent<RedeemCardUI>();
  }
  void OpenWallet(CurrencyName currency) {
    ui::RdmReusePanelManager::GetPanel<RdmWalletDetailPanel>(currency).Show();
    Step(0.6);
  }
  static float Cash(CurrencyName c) { return CurrencyManager::GetCash(c); }
};

// The one waiting spinner the redeem and prize flows share covers the screen and goes again.
TEST_F(RedeemFlowsTest, ShowWaitingShowsAndHidesTheScenesWaitingPanel) {
  Step(0.5);
  ASSERT_FALSE(Shown("WaitingPanel"));
  ShowWaiting(true);
  Step(0.5);
  EXPECT_TRUE(Shown("WaitingPanel"));
  ShowWaiting(false);
  Step(0.5);
  EXPECT_FALSE(Shown("WaitingPanel"));
}

TEST_F(RedeemFlowsTest, EntryCentreAndWalletOnlyWhileTheModeIsOpen) {
  Step(0.5);
  EXPECT_FALSE(Shown("RdmEntryCenterPanel"));
  EXPECT_FALSE(Shown("RdmWalletDetailPanelPayPal"));
  OpenThroughBridge();
  Step(0.5);
  EXPECT_TRUE(Shown("RdmEntryCenterPanel"));
  EXPECT_TRUE(Shown("RdmWalletDetailPanelPayPal"));  // the first opening
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 1);
  // Without a prize centre in this build its entry stays hidden; the task centre's shows.
  EXPECT_FALSE(Shown("RdmEntryCenterPanel/PrizeEntryBtn"));
  EXPECT_TRUE(Shown("RdmEntryCenterPanel/TaskEntryBtn"));
  EXPECT_TRUE(Shown("RdmEntryCenterPanel/PayPalCardEntryBtn"));
}

TEST_F(RedeemFlowsTest, CardConditionsAndServerTargets) {
  OpenThroughBridge();
  // The server's conditions became the sub-task targets: videos from "show_ad_number", an
  // unknown condition name lands on the active-day task.
  EXPECT_EQ(RdmTaskManager::GetTask("pp0.video")->targetCount, 30);
  EXPECT_EQ(RdmTaskManager::GetTask("pp0.active")->targetCount, 4);
  EXPECT_EQ(TaskTypeOfCondition("cp_level"), RdmTaskType::PassLevel);
  EXPECT_EQ(TaskTypeOfCondition("active_day"), RdmTaskType::ActiveDay);

  struct Case {
    float balance;
    int index;
    bool redeemed, cashComplete, funded;
  };
  const Case cases[] = {
      {9.99f, 0, false, false, false}, {10.0f, 0, false, true, true}, {10.5f, 1, false, true, false},
      {10.7f, 1, false, true, true},   {0.0f, 2, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.balance << " for item " << c.index);
    Give(CurrencyName::PayPal, c.balance - Cash(CurrencyName::PayPal));
    const RdmRedeemCardConfig* card =
        RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(CurrencyName::PayPal, c.index);
    ASSERT_NE(card, nullptr);
    if (c.redeemed) card->SetToRedeemed();
    EXPECT_EQ(card->IsCashComplete(), c.cashComplete);
    EXPECT_EQ(card->IsFunded(), c.funded);
    const RdmTask task = card->DefaultTask();
    EXPECT_EQ(task.type, RdmTaskType::Cash);
    EXPECT_EQ(task.currentCount >= task.targetCount, c.cashComplete);
  }
  // The card's own button follows the whole value: grey and off below it.
  Give(CurrencyName::PayPal, 9.99f - Cash(CurrencyName::PayPal));
  OpenWallet(CurrencyName::PayPal);
  RedeemCardUI* first = Card("RdmWalletDetailPanelPayPal", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->button->interactable);
  EXPECT_EQ(first->buttonText->text, "REDEEM");
  Give(CurrencyName::PayPal, 0.01f);
  EXPECT_TRUE(first->button->interactable);
  EXPECT_EQ(first->redeemBtnBack->color, engine::Color::White());
  EXPECT_EQ(TextAt("RdmWalletDetailPanelPayPal/Back/TopLayout/PaypalPointAmount"), "$10");
  RedeemCardUI* redeemed = Card("RdmWalletDetailPanelPayPal", 2);
  EXPECT_FALSE(redeemed->button->GetGameObject().ActiveSelf());
  EXPECT_TRUE(redeemed->successRedeemText->GetGameObject().ActiveSelf());
}

// The account panel's checks: the e-mail first, then the account; anything else a player can
// type is refused with one of the two, never stored by the panel.
TEST_F(RedeemFlowsTest, AccountPanelChecks) {
  OpenThroughBridge();
  struct Case {
    std::string account, email;
    std::optional<SubmitResultType> error;  // none: accepted, returning the two below
    std::string wantAccount, wantEmail;
  };
  const std::string longLocal = std::string(10000, 'a') + "@example.com";
  const Case cases[] = {
      {"player@example.com", "player@example", SubmitResultType::EmailError},
      {"not an account", "player@example.com", SubmitResultType::AccountError},
      {"", "", SubmitResultType::EmailError},
      {"   ", "player@example.com", SubmitResultType::AccountError},
      {"\xF0\x9F\x92\xB8@example.com", "player@example.com", SubmitResultType::AccountError},
      {"\xD8\xAD\xD8\xB3@example.com", "player@example.com", SubmitResultType::AccountError},
      {"a\"b\\c@example.com", "player@example.com", SubmitResultType::AccountError},
      {"player@example.com", "me@example.community", SubmitResultType::EmailError},
      // The pattern takes a very long address; it goes out exactly as typed.
      {longLocal, "player@example.com", std::nullopt, longLocal, "player@example.com"},
      // The input field drops control characters as they are typed.
      {"player@example.com", std::string("p\x01@example.com"), std::nullopt, "player@example.com",
       "p@example.com"},
      {"  player@example.com\t", " me@example.org ", std::nullopt, "player@example.com", "me@example.org"},
  };
  std::any returned;
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.account.substr(0, 40) + "] [" + c.email.substr(0, 40) + "]");
    returned.reset();
    SubmitAccountInfoPanel::ShowPanel({CurrencyName::PayPal}).OnPanelHide([&](const std::any& r) {
      returned = r;
    });
    Step(0.6);
    Submit(c.account, c.email);
    if (c.error) {
      EXPECT_TRUE(Shown("SubmitResultPanel"));
      EXPECT_EQ(SubmitResultPanel::Panel().ShownType(), *c.error);
      EXPECT_EQ(TextAt("SubmitResultPanel/Back/Title"), "ERROR");
      EXPECT_TRUE(Shown("SubmitAccountInfoPanel"));
      EXPECT_FALSE(Shown("SubmitResultPanel/Back/Id"));
      Press("SubmitResultPanel/Back/OkBtn");
      SubmitAccountInfoPanel::Panel().Hide();
      Step(0.6);
    } else {
      const auto* account = std::any_cast<RedeemAccount>(&returned);
      ASSERT_NE(account, nullptr);
      EXPECT_EQ(account->account, c.wantAccount);
      EXPECT_EQ(account->email, c.wantEmail);
      Step(0.6);
    }
  }
  EXPECT_FALSE(RdmRedeemManager::Instance->GetAccount(CurrencyName::PayPal).IsFilled());
}

// The Task path: the detail panel's request, success and failure.
TEST_F(RedeemFlowsTest, TaskPathSuccessDebitsOnceAndFailureChangesNothing) {
  OpenThroughBridge();
  Step(0.6);
  RdmTaskManager::GetTask("pp0.video")->currentCount = 30;
  RdmTaskManager::GetTask("pp0.active")->targetCount = RdmNS::RdmApi::GetDayActive();
  Give(CurrencyName::PayPal, 12.5f);
  struct Case {
    std::optional<nlohmann::json> answer;
    const char* title;
    const char* id;  // null: hidden
    float balance;
  };
  const Case cases[] = {
      {std::nullopt, "FAIL TO SUBMIT", nullptr, 12.5f},
      {nlohmann::json{{"isSuccess", false}, {"msg", "the balance is below the value of the item"}},
       "FAIL TO SUBMIT", nullptr, 12.5f},
      {Accepted("1766450000000042"), "SUBMITTED", "ID:1766450000000042", 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    submitAnswer = c.answer;
    const int sentBefore = submissions;
    ui::RdmReusePanelManager::GetPanel<RedeemCardDetailPanel>(CurrencyName::PayPal)
        .Show({*RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, 0), 0});
    Step(0.6);
    EXPECT_EQ(TextAt("RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn/PanelDetail"),
              "Withdraw cash after meeting 3 condtions.");
    EXPECT_EQ(Find("RedeemCardDetailPanelPayPal/Back/TaskLayout")->Children().size(), 3u);
    const RdmRedeemCardConfig* config =
        RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(CurrencyName::PayPal, 0);
    ASSERT_TRUE(config->IsComplete())
        << config->IsCashComplete() << config->IsFunded() << Cash(CurrencyName::PayPal);
    EXPECT_TRUE(
        At<engine::Button>("RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn")->IsInteractable());
    Press("RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn");
    ASSERT_TRUE(Shown("SubmitAccountInfoPanel"));
    Submit("player@example.com", "player@example.com");
    Step(0.5);
    EXPECT_EQ(submissions, sentBefore + 1);
    EXPECT_FALSE(Shown("WaitingPanel"));
    EXPECT_EQ(TextAt("SubmitResultPanel/Back/Title"), c.title);
    EXPECT_EQ(Shown("SubmitResultPanel/Back/Id"), c.id != nullptr);
    if (c.id) EXPECT_EQ(TextAt("SubmitResultPanel/Back/Id"), c.id);
    EXPECT_FLOAT_EQ(Cash(CurrencyName::PayPal), c.balance);
    EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::PayPal), c.balance);
    Press("SubmitResultPanel/Back/OkBtn");
  }
  // Redeemed for good: the button reads "Redeemed" and stays off on a later show.
  const RdmRedeemCardConfig* card =
      RdmRedeemCardConfigManager::GetRdmRedeemCardConfig(CurrencyName::PayPal, 0);
  EXPECT_TRUE(card->IsRedeemed());
  ui::RdmReusePanelManager::GetPanel<RedeemCardDetailPanel>(CurrencyName::PayPal)
      .Show({*RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, 0), 0});
  Step(0.6);
  EXPECT_EQ(TextAt("RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn/RedeemBtnText"), "Redeemed");
  EXPECT_FALSE(At<engine::Button>("RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn")->interactable);
  EXPECT_EQ(RdmRedeemManager::Instance->GetAccount(CurrencyName::PayPal).account, "player@example.com");
  // The account panel opens again with the stored account and a submit button that works.
  SubmitAccountInfoPanel::ShowPanel({CurrencyName::PayPal});
  Step(0.6);
  EXPECT_EQ(At<engine::InputField>("SubmitAccountInfoPanel/Back/AccountInput")->GetText(),
            "player@example.com");
  EXPECT_EQ(At<engine::InputField>("SubmitAccountInfoPanel/Back/EmailInput")->GetText(),
            "player@example.com");
  EXPECT_TRUE(At<engine::Button>("SubmitAccountInfoPanel/Back/SubmitBtn")->interactable);
}

// Every shown field must hold more than white space; the texts are stored as typed.
TEST_F(RedeemFlowsTest, AddressPanelStoresTheSixTextsAsTyped) {
  OpenThroughBridge();
  std::any returned;
  const char* fields[] = {"NameInput",         "PhoneNumberInput",  "EmailInput",
                          "AddressLine1Input", "AddressLine2Input", "CityInput"};
  auto fill = [&](const std::string& city) {
    for (const char* f : fields)
      At<engine::InputField>(std::string("SubmitAddressInfoPanel/Back/") + f)
          ->SetText(std::string(" ") + f + " ");
    At<engine::InputField>("SubmitAddressInfoPanel/Back/CityInput")->SetText(city);
  };
  SubmitAddressInfoPanel::ShowPanel().OnPanelHide([&](const std::any& r) { returned = r; });
  Step(0.3);
  fill("   ");
  Press("SubmitAddressInfoPanel/Back/SubmitBtn");
  EXPECT_TRUE(Shown("SubmitResultPanel"));
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Result"), "Please make sure your information is correct.");
  EXPECT_EQ(At<engine::Image>("SubmitResultPanel/Back")->sprite, "sprites/game/redeem/panel_blue.svg");
  EXPECT_FALSE(RdmRedeemManager::Instance->Address().city.has_value());
  Press("SubmitResultPanel/Back/OkBtn");
  fill(" Springfield ");
  Press("SubmitAddressInfoPanel/Back/SubmitBtn");
  ASSERT_NE(std::any_cast<bool>(&returned), nullptr);
  EXPECT_EQ(RdmRedeemManager::Instance->Address().city, " Springfield ");
  EXPECT_EQ(RdmRedeemManager::Instance->Address().name, " NameInput ");
  EXPECT_FALSE(Shown("SubmitAddressInfoPanel"));
}

// The two notice panels carry the cash-out value; their one button hides them.
TEST_F(RedeemFlowsTest, NoticePanels) {
  OpenThroughBridge();
  const std::string value = RdmSdkManager::PPCashOutValue();
  auto& notEnough = ui::RdmReusePanelManager::GetPanel<RedeemCashNotEnoughPanel>(CurrencyName::PayPal);
  notEnough.Show();
  Step(0.6);
  EXPECT_EQ(TextAt("RedeemCashNotEnoughPanelPayPal/Back/Des"),
            "At least $" + value + " to cash out!\nEnjoy it!");
  Press("RedeemCashNotEnoughPanelPayPal/Back/OkBtn");
  EXPECT_FALSE(Shown("RedeemCashNotEnoughPanelPayPal"));
  auto& rules = ui::RdmReusePanelManager::GetPanel<RedeemRulesPanel>(CurrencyName::Amazon);
  rules.Show();
  Step(0.6);
  const std::string text = TextAt("RedeemRulesPanelAmazon/Back/Des");
  EXPECT_EQ(text.rfind("1. Cash reward\u00A0will be\u00A0obtained", 0), 0u) << text;
  EXPECT_NE(text.find("reaches " + value + " USD.\r\n\r\n3."), std::string::npos) << text;
  Press("RedeemRulesPanelAmazon/Back/CloseBtn");
  EXPECT_FALSE(Shown("RedeemRulesPanelAmazon"));
}

// The CountDownTask path on the server's clock: the order's deadline moves with the service's
// time only, it expires with a refund, and a completed order is sent to the service once.
TEST_F(RedeemFlowsTest, CountDownOrdersFollowTheServerClock) {
  const_cast<CurrencyConfig&>(CurrencyManager::GetCurrencyConfig(CurrencyName::Amazon)).redeemTaskType =
      RedeemTaskType::CountDownTask;
  platform::LocalClock::SetSource([] { return platform::LocalDateTime{2025, 12, 20, 8, 0, 0}; });
  serverMillis = kDay1At10;
  OpenThroughBridge();
  Step(0.5);
  ASSERT_TRUE(RdmTimeManager::HasServerTime());
  Give(CurrencyName::Amazon, 21.0f);

  auto openOrder = [&](int index) {
    OpenWallet(CurrencyName::Amazon);
    RedeemCardUI* card = Card("RdmWalletDetailPanelAmazon", index);
    EXPECT_TRUE(card->button->interactable);
    card->button->Press();
    Step(0.6);
    Submit("gift@example.com", "gift@example.com");
    Step(0.1);
    return card;
  };
  // The deadline is three days after the server's time, whatever the device clock says.
  serverMillis = kDay1At10 - 600;  // the answer in flight is at 09:59:59.4
  RdmTimeManager::Instance->GetNowTime();
  Step(0.05);
  RedeemCardUI* card = openOrder(0);
  ASSERT_NE(card->ActiveTask(), nullptr);
  EXPECT_FLOAT_EQ(Cash(CurrencyName::Amazon), 11.0f);
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Amazon0ActiveOrder"), 1);
  EXPECT_FALSE(card->button->GetGameObject().ActiveSelf());
  EXPECT_EQ(card->ActiveTask()->TargetCount(), 2);

  struct Tick {
    long long serverMillis;
    platform::LocalDateTime device;
    const char* remain;
    bool open;
  };
  const Tick ticks[] = {
      {kDay1At10 + 1000, {2025, 12, 21, 8, 0, 0}, "71:59:59", true},         // device a day ahead
      {kDay1At10 + 1000, {2025, 12, 19, 8, 0, 0}, "71:59:59", true},         // and a day behind
      {kDay1At10 + 3 * 86400000LL, {2025, 12, 20, 8, 0, 0}, "0:0:0", true},  // the deadline itself
  };
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.remain);
    platform::LocalClock::SetSource([d = t.device] { return d; });
    serverMillis = t.serverMillis;
    RdmTimeManager::Instance->OnApplicationFocus(true);
    d.StepFrame();
    d.StepFrame();
    ASSERT_NE(card->ActiveTask(), nullptr);
    EXPECT_NE(card->orderDeliveryTimeText->text.find(std::string(">") + t.remain + "<"), std::string::npos)
        << card->orderDeliveryTimeText->text;
  }
  EXPECT_EQ(card->orderDeliveryDesText->text, "You Must Watch 2 videos to activate order");
  EXPECT_EQ(card->progressFillText->text, "0/2");
  // One second past the deadline the order expires and the value comes back.
  serverMillis = kDay1At10 + 3 * 86400000LL + 1000;
  RdmTimeManager::Instance->OnApplicationFocus(true);
  d.StepFrame();
  d.StepFrame();
  EXPECT_EQ(card->ActiveTask(), nullptr);
  EXPECT_FLOAT_EQ(Cash(CurrencyName::Amazon), 21.0f);
  EXPECT_EQ(engine::Prefs::Shared().GetInt("Amazon0ActiveOrder"), 0);
  EXPECT_TRUE(card->button->GetGameObject().ActiveSelf());
  EXPECT_EQ(submissions, 0);

  // Two open orders both count every video; the completed one is sent as a redeem request, and
  // the balance ends debited once by its value.
  card = openOrder(0);
  Give(CurrencyName::Amazon, 100.0f);
  RedeemCardUI* big = openOrder(1);
  ASSERT_NE(big->ActiveTask(), nullptr);
  EXPECT_FLOAT_EQ(Cash(CurrencyName::Amazon), 11.0f);
  submitAnswer = std::nullopt;  // the service does not answer at first
  RdmTaskManager::Instance->AddTaskCount(RdmTaskType::WatchVideo, 50);
  EXPECT_EQ(card->ActiveTask()->currentCount, 1);
  EXPECT_EQ(big->ActiveTask()->currentCount, 1);
  RdmTaskManager::Instance->AddTaskCount(RdmTaskType::WatchVideo, 1);
  Step(0.5);
  EXPECT_EQ(submissions, 1);
  EXPECT_TRUE(card->OrderSendFailed());
  EXPECT_NE(card->ActiveTask(), nullptr);
  EXPECT_FLOAT_EQ(Cash(CurrencyName::Amazon), 11.0f);  // still held
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Result"), "Server not responding.");
  Press("SubmitResultPanel/Back/OkBtn");
  EXPECT_EQ(card->buttonText->text, "RETRY");
  submitAnswer = Accepted("1766450000000077");
  card->button->Press();
  Step(0.5);
  EXPECT_EQ(submissions, 2);
  EXPECT_EQ(card->ActiveTask(), nullptr);
  EXPECT_TRUE(card->CardConfig()->IsRedeemed());
  EXPECT_EQ(card->successRedeemText->text, "REDEEMED\nID:1766450000000077");
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Id"), "ID:1766450000000077");
  EXPECT_FLOAT_EQ(Cash(CurrencyName::Amazon), 11.0f);  // 21 + 100 - 10 - 100 held
  EXPECT_NE(big->ActiveTask(), nullptr);
}

TEST_F(RedeemFlowsTest, RedeemedListSaysItShowsExamples) {
  OpenThroughBridge();
  auto& list = ui::RdmReusePanelManager::GetPanel<RedeemedListPanel>(CurrencyName::PayPal);
  list.Show();
  Step(0.1);
  EXPECT_EQ(TextAt("RedeemedListPanelPayPal/RedeemedListTitle"), "EXAMPLES - NOT REAL PAYOUTS");
  for (int i = 0; i < 9; ++i) {
    const std::string row = "RedeemedListPanelPayPal/RedeemedListContent/Row" + std::to_string(i);
    EXPECT_EQ(TextAt(row + "/Example"), "Example");
    EXPECT_EQ(TextAt(row + "/UserId"),
              MockRedeemedCustomerManager::Instance->redeemedCustomers[static_cast<size_t>(i)].userId);
    EXPECT_EQ(TextAt(row + "/Amount"), "1");
  }
}

}  // namespace
}  // namespace reward::testing

namespace reward::testing {
namespace {

// Before any answer of the service, the game clock runs on from the device's time at start, and a
// new order's deadline is three days after it.
TEST_F(RedeemFlowsTest, OrderBeforeAnyServerAnswerUsesTheDeviceClock) {
  const_cast<CurrencyConfig&>(CurrencyManager::GetCurrencyConfig(CurrencyName::Amazon)).redeemTaskType =
      RedeemTaskType::CountDownTask;
  OpenThroughBridge();  // the time service refuses every request
  Step(0.5);
  EXPECT_FALSE(RdmTimeManager::HasServerTime());
  Give(CurrencyName::Amazon, 10.0f);
  OpenWallet(CurrencyName::Amazon);
  RedeemCardUI* card = Card("RdmWalletDetailPanelAmazon", 0);
  card->button->Press();
  Step(0.6);
  At<engine::InputField>("SubmitAccountInfoPanel/Back/AccountInput")->SetText("gift@example.com");
  At<engine::InputField>("SubmitAccountInfoPanel/Back/EmailInput")->SetText("gift@example.com");
  const platform::LocalDateTime now = RdmTimeManager::NowLocal();
  Press("SubmitAccountInfoPanel/Back/SubmitBtn");
  ASSERT_NE(card->ActiveTask(), nullptr);
  const std::optional<platform::LocalDateTime> deadline = card->ActiveTask()->TargetTime();
  ASSERT_TRUE(deadline);
  EXPECT_NEAR(static_cast<double>(SecondsBetween(now, *deadline)), 3 * 86400.0, 1.0);
  // Moving the device clock now moves nothing: the game clock runs on its own.
  platform::LocalClock::SetSource([] { return platform::LocalDateTime{2030, 1, 1, 0, 0, 0}; });
  Step(0.1);
  const std::string& shown = card->orderDeliveryTimeText->text;
  EXPECT_TRUE(shown.find(">72:0:0<") != std::string::npos || shown.find(">71:59:59<") != std::string::npos)
      << shown;
  EXPECT_FLOAT_EQ(Cash(CurrencyName::Amazon), 0.0f);
}

TEST_F(RedeemFlowsTest, TheDebugButtonTogglesTheTestPanel) {
  engine::GameObject* entry = Find("TestPanelEntry");
  ASSERT_NE(entry, nullptr);
  if (!RdmTestPanelEntry::Available()) {
    // Builds without assertions (the release preset) hide the button, so nothing opens the panel.
    EXPECT_FALSE(entry->ActiveSelf());
    EXPECT_FALSE(Shown("RdmTestPanel"));
    return;
  }
  EXPECT_TRUE(entry->ActiveSelf());
  EXPECT_FALSE(Shown("RdmTestPanel"));
  Press("TestPanelEntry");
  EXPECT_TRUE(Shown("RdmTestPanel"));
  Press("TestPanelEntry");
  EXPECT_FALSE(Shown("RdmTestPanel"));
}

}  // namespace
}  // namespace reward::testing
