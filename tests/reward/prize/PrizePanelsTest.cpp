// The prize panels on their prefabs: the multi-prize centre's rows and pop-ups, claiming pieces
// after a video, the mode-1 lucky draw, redeeming through the address panel and the (fake)
// service, the gift detail's conditions and the entry centre's prize button.

#include <set>

#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/prize/CollectPrizePanel.h"
#include "reward/prize/GiftDetailPanel.h"
#include "reward/prize/PrizeCenterPanel.h"
#include "reward/prize/PrizeLuckyDrawPanel.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "sdk/rdm/RdmApi.h"
#include "tests/reward/prize/PrizeSceneFixture.h"

namespace reward::testing {
namespace {

using ui::CurrencyName;

const std::string kCentre = "PrizeCenterPanel";
const std::string kRows = "PrizeCenterPanel/PrizeCentent/PrizeMask/PrizeContent";
const std::string kDraw = "PrizeLuckyDrawPanel";
const std::string kCollect = "CollectPrizePanel";

class PrizePanelsTest : public PrizeSceneFixture {
 protected:
  PrizeCenterPanel& Centre() { return PrizeCenterPanel::Panel(); }
  PrizeProgressUI* Row(size_t i) { return Centre().PrizeProgressUis().at(i).Get(); }
  void OpenCentre() {
    PrizeCenterPanel::ShowPanel();
    Step(0.3);
  }
  void FillAddress(const std::string& email) {
    for (const char* f :
         {"NameInput", "PhoneNumberInput", "AddressLine1Input", "AddressLine2Input", "CityInput"})
      At<engine::InputField>(std::string("SubmitAddressInfoPanel/Back/") + f)->SetText(std::string("A ") + f);
    At<engine::InputField>("SubmitAddressInfoPanel/Back/EmailInput")->SetText(email);
  }
};

// A row shows Redeem from exactly the target on, nothing below it, and Redeemed with a full bar
// once its currency was redeemed, whatever the balance. Showing again makes no extra rows; the
// three pop-ups show three different prizes.
TEST_F(PrizePanelsTest, CentreRowsAndPopUps) {
  OpenThroughBridge();
  struct Case {
    float balance;
    bool redeemed;
    bool shown, interactable;
    const char* label;
    const char* progress;
    float fill;
  };
  const Case cases[] = {{29, false, false, false, "", "29/30", 29.0f / 30},
                        {30, false, true, true, "Redeem", "30/30", 1},
                        {10, true, true, false, "Redeemed", "30/30", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.balance << (c.redeemed ? " redeemed" : ""));
    engine::Prefs::Shared().DeleteKey("IsPrizeRedeemediPhone12");
    Give(CurrencyName::iPhone12, c.balance - Cash(CurrencyName::iPhone12));
    if (c.redeemed) Manager().prizeConfigs[0].SetToRedeemed();
    OpenCentre();
    ASSERT_EQ(Centre().PrizeProgressUis().size(), Manager().prizeConfigs.size());
    EXPECT_EQ(FindPrize(kRows)->Children().size(), Manager().prizeConfigs.size());
    for (size_t i : {size_t{0}, size_t{5}}) {  // two prizes of the one currency
      PrizeProgressUI* row = Row(i);
      EXPECT_EQ(row->redeemBtn->GetGameObject().ActiveSelf(), c.shown);
      if (c.shown) {
        EXPECT_EQ(row->redeemBtn->interactable, c.interactable);
        EXPECT_EQ(row->redeemBtnText->text, c.label);
      }
      EXPECT_EQ(row->progressText->text, c.progress);
      EXPECT_NEAR(row->progressFill->fillAmount, c.fill, 1e-4);
    }
    EXPECT_EQ(Row(1)->prizeName->text, "Headphones");
    EXPECT_EQ(Row(7)->progressText->text, "0/100");  // the laptop counts PayPal cash
    std::set<int> shownPrizes;
    for (const auto& pop : Centre().prizePuzzlePopUis) shownPrizes.insert(pop->Prize()->itemId);
    EXPECT_EQ(shownPrizes.size(), 3u);
    Centre().Hide();
    Step(0.3);
  }
  // The pop-ups' prizes are picked anew on every refresh.
  std::set<std::vector<int>> picks;
  for (int refresh = 0; refresh < 10; ++refresh) {
    Centre().UpdateInfo();
    std::vector<int> ids;
    for (const auto& pop : Centre().prizePuzzlePopUis) ids.push_back(pop->Prize()->itemId);
    picks.insert(ids);
  }
  EXPECT_GT(picks.size(), 1u);
}

// A claim plays the prize's video; its payout opens the collect panel on the old balance, then
// adds the pieces once; Get grows the bar over 0.3 s and closes the panel 0.4 s later.
TEST_F(PrizePanelsTest, ClaimingAPiecePaysOnceAfterTheVideo) {
  OpenThroughBridge();
  Give(CurrencyName::iPhone12, 10);
  OpenCentre();
  PrizePuzzlePopUI* pop = Centre().prizePuzzlePopUis[0].Get();
  const PrizeConfig prize = *pop->Prize();
  ASSERT_EQ(prize.currencyName, CurrencyName::iPhone12);
  PressPrize("PrizeCenterPanel/PuzzlePopContent/PuzzlePop1/ClaimBtn");
  EXPECT_FALSE(PrizeShown(kCollect));  // nothing before the video pays
  EXPECT_FLOAT_EQ(Cash(CurrencyName::iPhone12), 10);
  FinishVideo();
  FinishVideo();  // a repeated report of the same video
  EXPECT_FLOAT_EQ(Cash(CurrencyName::iPhone12), 15);
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::iPhone12), 15);
  ASSERT_TRUE(PrizeShown(kCollect));
  auto& collect = CollectPrizePanel::Panel();
  EXPECT_EQ(collect.Prize()->itemId, prize.itemId);
  EXPECT_EQ(PrizeTextAt("CollectPrizePanel/PrizeDesText"), prize.DisplayName() + " Puzzle * 5");
  EXPECT_EQ(PrizeTextAt("CollectPrizePanel/ProgressBack/ProgressText"), "10/30");
  EXPECT_EQ(PrizeTextAt("CollectPrizePanel/ProgressBack/ProgressDetail"),
            "Collect 30 puzzles of " + prize.DisplayName() + " to redeem");
  engine::Image* fill = collect.ProgressFillImg();
  EXPECT_NEAR(fill->fillAmount, 10.0f / 30, 1e-4);
  collect.GetBtnBtn->Press();
  EXPECT_FALSE(collect.GetBtnBtn->interactable);
  Step(0.15);
  EXPECT_GT(fill->fillAmount, 10.0f / 30 + 0.01f);
  EXPECT_LT(fill->fillAmount, 0.5f - 0.01f);
  EXPECT_EQ(PrizeTextAt("CollectPrizePanel/ProgressBack/ProgressText"), "15/30");
  Step(0.2);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-4);
  EXPECT_TRUE(PrizeShown(kCollect));
  Step(0.1);
  EXPECT_FALSE(PrizeShown(kCollect));
  EXPECT_FLOAT_EQ(Cash(CurrencyName::iPhone12), 15);
  // Shown with anything but (prize, decision), the panel shows no prize.
  CollectPrizePanel::ShowPanel({std::string("a prize"), 3});
  Step(0.1);
  EXPECT_FALSE(collect.Prize().has_value());
  EXPECT_EQ(PrizeTextAt("CollectPrizePanel/PrizeDesText"), "");
}

// Slots hold the prizes in list order; Start plays the iPhoneRv video and stays off through the
// draw; the slot the box stops on pays; hiding during a draw pays nothing.
TEST_F(PrizePanelsTest, LuckyDraw) {
  OpenThroughBridge();
  OpenCentre();
  PressPrize("PrizeCenterPanel/TopContent/LuckyDrawEntryBtn");
  ASSERT_TRUE(PrizeShown(kDraw));
  auto& draw = PrizeLuckyDrawPanel::Panel();
  ASSERT_EQ(draw.luckyDrawItemUis.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(draw.luckyDrawItemUis[i]->prizeConfig->itemId, Manager().prizeConfigs[i].itemId);
  EXPECT_EQ(PrizeTextAt("PrizeLuckyDrawPanel/Back/LuckyDrawContent/Slot3/PrizeName"), "Smart watch");

  struct Case {
    int randomCount;
    int paidSlot;
    CurrencyName currency;
    float pays;
  };
  for (const Case& c : {Case{30, 7, CurrencyName::PayPal, 1}, Case{49, 2, CurrencyName::iPhone12, 5}}) {
    SCOPED_TRACE(c.randomCount);
    const float before = Cash(c.currency);
    LuckyDrawRoutine::ForceRandomCount(c.randomCount);
    PressPrize("PrizeLuckyDrawPanel/Back/StartDrawBtn");
    EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);  // the video has not paid yet
    FinishVideo();
    EXPECT_FALSE(draw.StartDrawBtnBtn->interactable);
    EXPECT_TRUE(draw.Draw().Running());
    draw.StartDrawBtnBtn->Press();  // off: no second draw
    Step(LuckyDrawRoutine::Duration(c.randomCount) - 0.05);
    EXPECT_FALSE(PrizeShown(kCollect));
    Step(0.1);
    ASSERT_TRUE(PrizeShown(kCollect));
    EXPECT_EQ(CollectPrizePanel::Panel().Prize()->itemId, Manager().prizeConfigs[c.paidSlot].itemId);
    EXPECT_FLOAT_EQ(Cash(c.currency), before + c.pays);
    EXPECT_FALSE(draw.StartDrawBtnBtn->interactable);  // until the collect panel closes
    CollectPrizePanel::Panel().GetBtnBtn->Press();
    Step(0.6);
    EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);
  }

  // Closed mid-draw: nothing is paid, and the next show can draw again.
  const float phone = Cash(CurrencyName::iPhone12), cash = Cash(CurrencyName::PayPal);
  LuckyDrawRoutine::ForceRandomCount(30);
  PressPrize("PrizeLuckyDrawPanel/Back/StartDrawBtn");
  FinishVideo();
  Step(4.0);
  PressPrize("PrizeLuckyDrawPanel/CloseBtn");
  EXPECT_FALSE(draw.Draw().Running());
  Step(12.0);
  EXPECT_FALSE(PrizeShown(kCollect));
  EXPECT_FLOAT_EQ(Cash(CurrencyName::iPhone12), phone);
  EXPECT_FLOAT_EQ(Cash(CurrencyName::PayPal), cash);
  PressPrize("PrizeCenterPanel/TopContent/LuckyDrawEntryBtn");
  EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);
}

// Redeeming from a row: a bad e-mail is refused before anything is sent, then the order goes to
// the service and the result shows its id; both iPhone12 rows read Redeemed. A refused order
// shows the failure and leaves the prize redeemable.
TEST_F(PrizePanelsTest, RedeemingFromARow) {
  OpenThroughBridge();
  Give(CurrencyName::iPhone12, 30);
  OpenCentre();
  orderAnswer.reset();
  PressPrize(kRows + "/PrizeRow/RedeemBtn");  // the first row
  ASSERT_TRUE(Shown("SubmitAddressInfoPanel"));
  FillAddress("me@example.com");
  Press("SubmitAddressInfoPanel/Back/SubmitBtn");
  Step(1.0);
  EXPECT_EQ(orders, 1);
  EXPECT_TRUE(Shown("SubmitResultPanel"));
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Result"), "Server not responding.");
  EXPECT_FALSE(Shown("WaitingPanel"));
  EXPECT_FALSE(Manager().prizeConfigs[0].IsRedeemed());
  EXPECT_EQ(Row(0)->redeemBtnText->text, "Redeem");
  EXPECT_TRUE(Row(0)->redeemBtn->interactable);
  Press("SubmitResultPanel/Back/OkBtn");

  orderAnswer = Ordered("1766450000042");
  Row(0)->redeemBtn->Press();
  Step(0.6);
  FillAddress("me@@example");
  Press("SubmitAddressInfoPanel/Back/SubmitBtn");
  EXPECT_EQ(orders, 1);
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Result"), "Email address error.");
  EXPECT_TRUE(Shown("SubmitAddressInfoPanel"));
  Press("SubmitResultPanel/Back/OkBtn");
  FillAddress("me@example.com");
  Press("SubmitAddressInfoPanel/Back/SubmitBtn");
  Step(1.0);
  EXPECT_EQ(orders, 2);
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Id"), "ID:1766450000042");
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Title"), "SUBMITTED");
  for (size_t i : {size_t{0}, size_t{5}}) {
    EXPECT_EQ(Row(i)->redeemBtnText->text, "Redeemed") << i;
    EXPECT_FALSE(Row(i)->redeemBtn->interactable) << i;
  }
  EXPECT_FALSE(Row(6)->redeemBtn->GetGameObject().ActiveSelf());  // another currency
  EXPECT_FLOAT_EQ(Cash(CurrencyName::iPhone12), 30);
  EXPECT_EQ(Row(5)->progressText->text, "30/30");
  // Closing the address panel changes nothing.
  engine::Prefs::Shared().DeleteKey("IsPrizeRedeemediPhone12");
  Centre().UpdateInfo();
  Press("SubmitResultPanel/Back/OkBtn");
  Row(0)->redeemBtn->Press();
  Step(0.6);
  Press("SubmitAddressInfoPanel/Back/CloseBtn");
  EXPECT_EQ(orders, 2);
  EXPECT_FALSE(Manager().prizeConfigs[0].IsRedeemed());
}

// Mode 3: one row per condition of the item; Redeem only once both counters are reached; after
// the redemption the button reads REDEEMED and the entry centre hides the prize entry.
TEST_F(PrizePanelsTest, GiftDetailConditions) {
  Manager().prizeMode = 3;
  OpenThroughBridge();
  Step(0.5);
  ASSERT_TRUE(Shown("RdmEntryCenterPanel/PrizeEntryBtn"));
  EXPECT_FALSE(Shown("RdmEntryCenterPanel/PrizeEntryBtn/PrizePuzzleCount"));
  Press("RdmEntryCenterPanel/PrizeEntryBtn");
  ASSERT_TRUE(PrizeShown("GiftDetailPanel"));
  auto& gift = GiftDetailPanel::Panel();
  ASSERT_EQ(gift.ConditionUis().size(), 2u);
  EXPECT_EQ(gift.ConditionUis()[0]->desText->text, "Active 1 days");
  EXPECT_EQ(gift.ConditionUis()[1]->desText->text, "Watch 3 reward ads");
  for (int ads = 0; ads <= 3; ++ads) {
    SCOPED_TRACE(ads);
    gift.Show();
    Step(0.1);
    EXPECT_EQ(gift.ConditionUis().size(), 2u);
    EXPECT_EQ(gift.ConditionUis()[1]->progressPercentText->text, std::to_string(ads) + "/3");
    EXPECT_EQ(gift.RedeemBtnBtn->interactable, ads == 3);
    EXPECT_EQ(gift.RedeemBtnTextText()->text, "REDEEM");
    RdmNS::RdmApi::IncShowAdNumber();
  }
  // Level conditions are never achieved.
  RdmNS::RdmItemCondition level;
  level.name = "cp_level";
  level.value = 1;
  EXPECT_FALSE(GiftDetailConditionUI::Achieved(level));
  EXPECT_FLOAT_EQ(Cash(CurrencyName::iPhone12), 0);  // the balance plays no part
  orderAnswer = Ordered("77");
  gift.RedeemBtnBtn->Press();
  Step(0.6);
  FillAddress("me@example.com");
  Press("SubmitAddressInfoPanel/Back/SubmitBtn");
  Step(1.0);
  EXPECT_EQ(orders, 1);
  EXPECT_EQ(TextAt("SubmitResultPanel/Back/Id"), "ID:77");
  EXPECT_EQ(gift.RedeemBtnTextText()->text, "REDEEMED");
  EXPECT_FALSE(gift.RedeemBtnBtn->interactable);
  Step(0.1);
  EXPECT_FALSE(Shown("RdmEntryCenterPanel/PrizeEntryBtn"));
}

// The prize entry opens the panel of the mode.
TEST_F(PrizePanelsTest, EntryOpensThePanelOfTheMode) {
  OpenThroughBridge();
  Step(0.5);
  ASSERT_TRUE(Shown("RdmEntryCenterPanel/PrizeEntryBtn"));
  EXPECT_TRUE(Shown("RdmEntryCenterPanel/PrizeEntryBtn/PrizePuzzleCount"));
  Press("RdmEntryCenterPanel/PrizeEntryBtn");
  EXPECT_TRUE(PrizeShown(kCentre));
  EXPECT_FALSE(PrizeShown("GiftDetailPanel"));
  PressPrize("PrizeCenterPanel/TopContent/BackBtn");
  EXPECT_FALSE(PrizeShown(kCentre));
  PressPrize("PrizeCenterPanel/AddressInputButton");  // hidden: no click
  EXPECT_FALSE(Shown("SubmitAddressInfoPanel"));
}

}  // namespace
}  // namespace reward::testing
