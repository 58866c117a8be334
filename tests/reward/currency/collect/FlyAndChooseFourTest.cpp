// The flying reward item every 30 seconds, choose-four dealing and paying, and the hidden
// reward buttons of levels, on the real prefabs and the real SDK in stepped time.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "reward/currency/collect/ChooseFourRewardPanel.h"
#include "reward/currency/collect/FlyRewardManager.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/currency/collect/RdmFlyPanel.h"
#include "reward/currency/collect/RdmSolutionDemoManager.h"
#include "reward/currency/collect/ShowHidenRewards.h"
#include "tests/reward/currency/collect/RewardSceneFixture.h"

namespace reward {
namespace {

using Decision = std::pair<std::string, float>;

// Steps the shared reward scene through long stretches of time to see when the flying item comes,
// what choose-four deals and pays, and when the hidden buttons and the test panel change. These
// parts act on one another: an open collect or choose-four panel stops the count towards the next
// flight, and tapping the flying item opens choose-four. Flights and hidden buttons also wait for
// the reward mode, so each scenario opens it, some only after checking the closed state. Card
// results are reduced to sortable currency and value pairs to compare deals whatever their order.
class FlyAndChooseFourTest : public testing::RewardSceneFixture {
 protected:
  // Takes its argument by value, so the caller's list keeps the order in which the cards were
  // read.
  static std::vector<Decision> Sorted(std::vector<Decision> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // value_or lets a result without a currency still form a pair, where dereferencing the empty
  // optional would be undefined.
  static Decision Of(const RdmNS::CanShowResult& r) { return {r.currency.value_or(""), r.value}; }
};

TEST_F(FlyAndChooseFourTest, FlyingItemEveryThirtySecondsOnlyWhileTheModeIsOpen) {
  RdmFlyPanel& fly = RdmFlyPanel::Panel();
  d.StepSeconds(31.0);
  EXPECT_FALSE(fly.isShowIng) << "the reward mode is closed";

  OpenRewardMode();
  // Puts the count at a known zero, whatever time has already passed, so the edges at 29.9 s and
  // 30.1 s can be checked on both sides of the 30 s mark.
  FlyRewardManager::Instance()->showFlyTimer = 0.0f;
  d.StepSeconds(29.9);
  EXPECT_FALSE(fly.isShowIng);
  d.StepSeconds(0.2);
  EXPECT_TRUE(fly.isShowIng);
  EXPECT_EQ(fly.FlyPath().size(), 5u);
  d.StepSeconds(11.5);
  EXPECT_FALSE(fly.isShowIng) << "the item hides at the end of its 11 s flight";
}

TEST_F(FlyAndChooseFourTest, FlyingItemWaitsWhileACollectPanelShows) {
  OpenRewardMode();
  RdmFlyPanel& fly = RdmFlyPanel::Panel();
  FlyRewardManager::Instance()->showFlyTimer = 0.0f;
  // Brings the count to 20 of its 30 seconds before the panel opens, so that a count that merely
  // paused can be told from one that starts over.
  d.StepSeconds(20.0);
  ASSERT_TRUE(RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, RdmEventName::FlyPP, {}));
  auto& panel = ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(ui::CurrencyName::PayPal);
  ASSERT_TRUE(panel.isShowIng);
  // Far longer than the 10 s that were left, so a count that ran on under the panel would have
  // started a flight by now.
  d.StepSeconds(45.0);
  EXPECT_FALSE(fly.isShowIng) << "no flight while a collect panel is up";
  panel.Hide();
  // A paused count would fire 10 s after hiding. Nothing at 29 s and a flight by 30.5 s show that
  // it began again from zero.
  d.StepSeconds(29.0);
  EXPECT_FALSE(fly.isShowIng) << "the count starts again once the panel is gone";
  d.StepSeconds(1.5);
  EXPECT_TRUE(fly.isShowIng);
}

TEST_F(FlyAndChooseFourTest, TheItemFliesUnderPanelsAndHoldsStillWhileOneIsOpen) {
  OpenRewardMode();
  RdmFlyPanel& fly = RdmFlyPanel::Panel();
  // Started by hand, so the test need not wait out the thirty seconds.
  fly.Show();
  d.StepSeconds(2.0);
  ASSERT_TRUE(RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, RdmEventName::FlyPP, {}));
  auto& panel = ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(ui::CurrencyName::PayPal);
  ASSERT_TRUE(panel.isShowIng);
  // Drawn first: the fly panel comes before every panel among the canvas's children.
  EXPECT_LT(fly.GetTransform().GetSiblingIndex(), panel.GetGameObject().Parent()->GetTransform().GetSiblingIndex());
  // Gives the fly panel one frame to notice the open panel before the held position is recorded.
  d.StepFrame();
  const engine::Vector3 held = fly.FlyItemBtn->GetTransform().Position();
  d.StepSeconds(3.0);
  EXPECT_TRUE(fly.IsHeld());
  // Compared exactly and not within a tolerance, because a held item must not drift at all.
  EXPECT_EQ(fly.FlyItemBtn->GetTransform().Position(), held);
  EXPECT_FALSE(fly.FlyItemBtn->interactable);
  panel.Hide();
  d.StepSeconds(1.0);
  EXPECT_FALSE(fly.IsHeld());
  EXPECT_TRUE(fly.FlyItemBtn->interactable);
  EXPECT_NE(fly.FlyItemBtn->GetTransform().Position(), held);
  EXPECT_TRUE(fly.isShowIng) << "the held seconds do not count against its flight";
}

TEST_F(FlyAndChooseFourTest, TappingTheItemOpensChooseFourAndStopsTheTimerUntilItCloses) {
  OpenRewardMode();
  RdmFlyPanel& fly = RdmFlyPanel::Panel();
  ChooseFourRewardPanel& four = ChooseFourRewardPanel::Panel();
  fly.Show();
  d.StepSeconds(1.0);
  fly.FlyItemBtn->Press();
  EXPECT_TRUE(four.isShowIng);
  // Choose-four opens within the press, while the flying item is given half a second to go away.
  d.StepSeconds(0.5);
  EXPECT_FALSE(fly.isShowIng);
  // Longer than one full 30 s period, so a running timer would show itself. The timer check below
  // finds it at exactly zero, not just short of firing.
  d.StepSeconds(40.0);
  EXPECT_FALSE(fly.isShowIng);
  EXPECT_FLOAT_EQ(FlyRewardManager::Instance()->showFlyTimer, 0.0f);
  four.CloseBtnBtn->Press();
  EXPECT_FALSE(four.isShowIng);
  // The count starts from zero when choose-four closes, so the next flight is due a full 30 s
  // later.
  d.StepSeconds(30.1);
  EXPECT_TRUE(fly.isShowIng);
}

TEST_F(FlyAndChooseFourTest, ChooseFourDealsEachDecisionExactlyOnceAndPaysTheTurnedCard) {
  OpenRewardMode();
  ChooseFourRewardPanel& four = ChooseFourRewardPanel::Panel();
  four.Show();
  // Stops the test if the number of cards is wrong, since cards 0 and 2 are reached by index
  // further down.
  ASSERT_EQ(four.btnUis.size(), 4u);
  std::vector<Decision> dealt;
  // No time has passed since Show, so the cards are already face up and priced but cannot be
  // pressed yet.
  for (const auto& card : four.btnUis) {
    EXPECT_TRUE(card->IsRewardContent());
    EXPECT_FALSE(card->btn->interactable);
    ASSERT_TRUE(card->Result().canShow);
    EXPECT_EQ(card->rewardValue->text, "$" + CurrencyManager::CovertToDisplayString(card->Result().value));
    dealt.push_back(Of(card->Result()));
  }
  EXPECT_EQ(four.CountDownText()->text, "3");
  d.StepSeconds(1.05);
  // The count has gone from 3 to 1 by 1.05 s, so one step of it is shorter than a second.
  EXPECT_EQ(four.CountDownText()->text, "1");
  EXPECT_FLOAT_EQ(four.CloseBtnBtn->GetTransform().LocalScale().x, 0.0f);
  // Brings the total to 5.05 s: the cards are back in place and can be pressed, but the close
  // button is still held. The further 1.5 s below reach 6.55 s, past the 6 s hold.
  d.StepSeconds(4.0);
  std::vector<Decision> after;
  for (const auto& card : four.btnUis) {
    EXPECT_FALSE(card->IsRewardContent()) << "face down after the flip";
    EXPECT_TRUE(card->btn->interactable) << "back home and ready";
    after.push_back(Of(card->Result()));
  }
  // Sorting keeps duplicates, so a decision dealt twice or lost would show. The pairs can be
  // compared exactly because the cards carry the same values and do not work them out again.
  EXPECT_EQ(Sorted(after), Sorted(dealt)) << "a permutation of the decisions shown face up";
  EXPECT_FLOAT_EQ(four.CloseBtnBtn->GetTransform().LocalScale().x, 0.0f) << "close held back for 6 s";
  d.StepSeconds(1.5);
  EXPECT_NEAR(four.CloseBtnBtn->GetTransform().LocalScale().x, 1.0f, 1e-4f);

  ChooseFourRewardBtnUI& card = *four.btnUis[2].Get();
  // The optional can be dereferenced here because canShow was asserted for every card above. The
  // name is copied, as the log check after the payout still needs it.
  const std::string currency = *card.Result().currency;
  const ui::CurrencyName name = ToCurrencyName(currency);
  const float before = CurrencyManager::GetCash(name);
  card.btn->Press();
  // Pressing the card only leaves a callback waiting for the video. It must be set before the next
  // line, since calling an empty std::function throws.
  ASSERT_TRUE(OrvelNS::RdmSdkAdvertisement::RewardAction);
  OrvelNS::RdmSdkAdvertisement::RewardAction();  // the video granted its reward
  EXPECT_FALSE(card.btn->interactable);
  // Time for the card to turn over. Its button is already disabled before this, so the same card
  // cannot be pressed again while it turns.
  d.StepSeconds(0.7);
  EXPECT_TRUE(card.IsRewardContent());
  EXPECT_NEAR(CurrencyManager::GetCash(name), before + card.Result().value, 1e-5f);
  EXPECT_TRUE(log.Contains("------" + currency));
  EXPECT_TRUE(four.btnUis[0]->btn->interactable) << "other cards wait for further videos";
}

TEST_F(FlyAndChooseFourTest, HiddenRewardButtons) {
  // Created inactive, so the component does not start before its buttons and flags have been set.
  auto* level = d.engine.CreateGameObject("Level", canvas, engine::TransformKind::Rect, false);
  auto button = [&](const char* name) {
    auto* go = d.engine.CreateGameObject(name, level, engine::TransformKind::Rect);
    return engine::Handle<engine::Button>(go->AddComponent<engine::Button>());
  };
  auto* hidden = level->AddComponent<ShowHidenRewards>();
  hidden->ppBtn = button("PP");
  hidden->amazonBtn = button("Amazon");
  hidden->isSelfShowPP = true;
  level->SetActive(true);
  // Called directly, without waiting for the level's own delay, to show that the closed mode holds
  // the buttons back on this path too.
  hidden->_ShowAll();
  d.StepSeconds(2.5);
  EXPECT_FALSE(hidden->ppBtn->GetGameObject().ActiveSelf()) << "the reward mode is closed";
  EXPECT_FALSE(hidden->amazonBtn->GetGameObject().ActiveSelf());

  OpenRewardMode();
  // Switching the level off and on starts its delay afresh now that the mode is open. The PayPal
  // button is absent at 1.9 s and present at 2.1 s, a delay of about two seconds.
  level->SetActive(false);
  level->SetActive(true);
  d.StepSeconds(1.9);
  EXPECT_FALSE(hidden->ppBtn->GetGameObject().ActiveSelf());
  d.StepSeconds(0.2);
  EXPECT_TRUE(hidden->ppBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(hidden->amazonBtn->GetGameObject().ActiveSelf()) << "not isSelfShowAmazon";

  // Second level: Level2PP, which this configuration does not pay; the button stays.
  const float pp = CurrencyManager::GetCash(ui::CurrencyName::PayPal);
  hidden->isLevel2 = true;
  hidden->ppBtn->Press();
  // The press is logged even though nothing is paid, which shows that the handler ran and that the
  // unchanged balance is not just a missed press.
  EXPECT_TRUE(log.Contains("------第二关点击PP"));
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(ui::CurrencyName::PayPal), pp);
  // Elsewhere: LevelPP, paid at once without a panel; the button still stays.
  hidden->isLevel2 = false;
  hidden->ppBtn->Press();
  // Only a rise is checked, because the amount comes from the reward configuration and not from
  // this test.
  EXPECT_GT(CurrencyManager::GetCash(ui::CurrencyName::PayPal), pp);
  d.StepSeconds(1.5);
  EXPECT_TRUE(hidden->ppBtn->GetGameObject().ActiveSelf());

  // LevelAM opens the Amazon panel; the button hides once that panel has closed.
  hidden->_ShowAmazon();
  ASSERT_TRUE(hidden->amazonBtn->GetGameObject().ActiveSelf());
  hidden->amazonBtn->Press();
  auto& panel = ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(ui::CurrencyName::Amazon);
  ASSERT_TRUE(panel.isShowIng);
  EXPECT_TRUE(hidden->amazonBtn->GetGameObject().ActiveSelf());
  // Waits past the first second, in which the panel's close button has zero size. The hidden
  // button goes only after the close, not when the panel opens.
  d.StepSeconds(1.5);
  static_cast<RdmCollectRewardPanel&>(panel).CloseBtnBtn->Press();
  d.StepSeconds(1.0);
  EXPECT_FALSE(hidden->amazonBtn->GetGameObject().ActiveSelf());
}

TEST_F(FlyAndChooseFourTest, TestPanelFollowsTheStatusAndGrantsFifty) {
  engine::GameObject* panel = Place("RdmTestPanel");
  ASSERT_NE(panel, nullptr);
  auto* demo = panel->GetComponent<RdmSolutionDemoManager>();
  // The panel takes over the status on a frame, so one has to run before the text can be read. The
  // same holds after the mode is opened below.
  d.StepFrame();
  EXPECT_TRUE(demo->text->GetGameObject().ActiveSelf());
  EXPECT_EQ(demo->text->text, "NOT_INIT");
  EXPECT_FALSE(demo->demoPanel->ActiveSelf());

  OpenRewardMode();
  d.StepFrame();
  EXPECT_FALSE(demo->text->GetGameObject().ActiveSelf());
  ASSERT_TRUE(demo->demoPanel->ActiveSelf());
  const float before = CurrencyManager::GetCash(ui::CurrencyName::Amazon);
  // The scene binding of the "Get Amazon 50" button.
  demo->demoPanel->FindChild("Btn9")->GetComponent<engine::Button>()->Press();
  EXPECT_NEAR(CurrencyManager::GetCash(ui::CurrencyName::Amazon), before + 50.0f, 1e-4f);
  // The display reaches the new total with no time stepped, unlike a collected reward, whose
  // display climbs in twenty steps.
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(ui::CurrencyName::Amazon), before + 50.0f);
  // The clock skip is the redeem layer's game clock (the counters are the task folder's tests).
  demo->OnSkipThreeDayBtnClick();
  EXPECT_TRUE(engine::Prefs::Shared().HasKey("TargetTimePrefKey"));
  EXPECT_FALSE(log.Contains("is not available yet"));
}

}  // namespace
}  // namespace reward
