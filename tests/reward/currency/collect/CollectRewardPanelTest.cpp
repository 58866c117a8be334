// The collect-reward panel in its three currency copies, on the real prefabs and the real SDK:
// which buttons each pick condition offers, collecting (directly, after a video, doubled), the
// close button held back for a second, and the interstitial lead-in after closing.

#include <string>
#include <vector>

#include "engine/render/Display.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/currency/collect/ShowInterPanel.h"
#include "tests/reward/currency/collect/RewardSceneFixture.h"

namespace reward {
namespace {

using RdmNS::CanShowResult;
using RdmNS::CoinRuleType;
using RdmNS::PickCondition;

// Shows the collect-reward panel with chosen offers and follows what its buttons do. The helpers
// fetch the panel copy of a currency, build a successful offer with a fixed value, and show it
// with enough stepped time for the opening to end. A test then presses a button, or calls the
// ad-finished callback itself in place of a real video, and compares balances and panel state.
// Tests that check a balance open the reward mode first and measure from the balance they find, so
// they do not need it to start at zero.
class CollectRewardPanelTest : public testing::RewardSceneFixture {
 protected:
  RdmCollectRewardPanel& Panel(ui::CurrencyName c) {
    // GetPanel hands back a more general panel type. The cast is unchecked and holds because the
    // panel was asked for by this same class.
    return static_cast<RdmCollectRewardPanel&>(ui::RdmReusePanelManager::GetPanel<RdmCollectRewardPanel>(c));
  }
  static CanShowResult Offer(ui::CurrencyName c, PickCondition pick, float value) {
    return CanShowResult::Success(std::string(ui::CurrencyNameText(c)), true, pick, CoinRuleType::Fixed, value);
  }
  RdmCollectRewardPanel& ShowOffer(ui::CurrencyName c, RdmEventName e, PickCondition pick, float value) {
    RdmCollectRewardPanel& p = Panel(c);
    p.Show({e, Offer(c, pick, value)});
    // 1.5 s goes past the first second, in which the close button has zero size, so a caller can
    // press any offered button straight away.
    d.StepSeconds(1.5);
    return p;
  }
  // An empty handle counts as not shown, so a panel copy without that button gives false and not a
  // null access.
  static bool Shown(const engine::Handle<engine::Button>& b) { return b && b->GetGameObject().ActiveSelf(); }
};

TEST_F(CollectRewardPanelTest, EachCurrencyCopyKnowsItsCurrency) {
  OpenRewardMode();
  for (auto c : {ui::CurrencyName::PayPal, ui::CurrencyName::Amazon, ui::CurrencyName::iPhone12}) {
    RdmCollectRewardPanel& p = ShowOffer(c, RdmEventName::FlyPP, PickCondition::direct, 2.0f);
    EXPECT_EQ(p.Config().currencyName, c) << ui::CurrencyNameText(c);
    // A whole amount is shown without decimals, 2.0 as "+2", while 0.5 is shown as "+0.50" in the
    // next test.
    EXPECT_EQ(p.PayPalPointNumberText()->text, "+2");
    const float before = CurrencyManager::GetCash(c);
    p.NormalCollectBtnBtn->Press();
    EXPECT_NEAR(CurrencyManager::GetCash(c), before + 2.0f, 1e-5f) << "paid into its own currency";
    // Lets the payout and the hiding run out before the next currency's panel is opened.
    d.StepSeconds(1.5);
  }
}

TEST_F(CollectRewardPanelTest, PickConditionChoosesTheButtons) {
  struct Case {
    PickCondition pick;
    bool video, normal, x2;
  };
  // A double offer gives a choice between the plain and the doubled claim. The ad and nopop picks
  // both leave the video button as the only way to collect.
  for (const Case& k : {Case{PickCondition::doubleRule, false, true, true}, Case{PickCondition::direct, false, true, false},
                        Case{PickCondition::ad, true, false, false}, Case{PickCondition::nopop, true, false, false}}) {
    RdmCollectRewardPanel& p = ShowOffer(ui::CurrencyName::Amazon, RdmEventName::PassAM, k.pick, 0.5f);
    SCOPED_TRACE(static_cast<int>(k.pick));
    EXPECT_EQ(Shown(p.VideoCollectBtnBtn), k.video);
    EXPECT_EQ(Shown(p.NormalCollectBtnBtn), k.normal);
    EXPECT_EQ(Shown(p.ClaimX2BtnBtn), k.x2);
    EXPECT_EQ(p.PayPalPointNumberText()->text, "+0.50");
    EXPECT_EQ(p.TitleText()->textKey, "Collect.Title");
    // The expected scale is worked out from the ratio the SDK reports, so the check does not
    // depend on the screen size the fixture sets up.
    const float body = RdmSdkManager::Ratio() < 1.4f ? 0.8f : 1.0f;
    EXPECT_NEAR(p.BackImg()->GetTransform().LocalScale().x, body, 1e-4f);
    EXPECT_NEAR(p.BlackImg()->color.a, 0.8f, 1e-4f);
    // The same Amazon panel serves all four cases, so it has to be closed and settled before it is
    // shown again.
    p.Hide();
    d.StepSeconds(1.0);
  }
}

TEST_F(CollectRewardPanelTest, DirectCollectAddsAtOnceAndTheDisplayRisesInTwentySteps) {
  OpenRewardMode();
  std::vector<float> shown;
  CurrencyManager::OnCoinChanged([&](float v) { shown.push_back(v); }, ui::CurrencyName::PayPal);
  const float before = CurrencyManager::GetCash(ui::CurrencyName::PayPal);
  RdmCollectRewardPanel& p = ShowOffer(ui::CurrencyName::PayPal, RdmEventName::PassPP, PickCondition::direct, 1.0f);
  bool hidden = false;
  p.OnPanelHide([&](const std::any&) { hidden = true; });
  // Drops values reported before the press, so that shown[0] below is the first step of this
  // payout.
  shown.clear();

  p.NormalCollectBtnBtn->Press();
  EXPECT_NEAR(CurrencyManager::GetCash(ui::CurrencyName::PayPal), before + 1.0f, 1e-5f) << "true balance at once";
  EXPECT_FALSE(p.NormalCollectBtnBtn->interactable);
  p.NormalCollectBtnBtn->Press();  // a second tap pays nothing more
  d.StepSeconds(1.5);
  EXPECT_NEAR(CurrencyManager::GetCash(ui::CurrencyName::PayPal), before + 1.0f, 1e-5f);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(p.GetGameObject().ActiveSelf());
  ASSERT_GE(shown.size(), 20u);
  // The steps are running totals, not shares: i = 0 gives before + 0.05 and i = 19 gives before +
  // 1.0. More reports may follow these twenty, so the final value is checked separately.
  for (size_t i = 0; i < 20; ++i) EXPECT_NEAR(shown[i], before + 0.05f * static_cast<float>(i + 1), 1e-4f) << i;
  EXPECT_FLOAT_EQ(shown.back(), CurrencyManager::GetCash(ui::CurrencyName::PayPal)) << "ends on the true balance";
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(ui::CurrencyName::PayPal),
                  CurrencyManager::GetCash(ui::CurrencyName::PayPal));
}

TEST_F(CollectRewardPanelTest, DoubleClaimPaysTwiceAfterTheVideoAndAnUnfinishedVideoChangesNothing) {
  OpenRewardMode();
  const float before = CurrencyManager::GetCash(ui::CurrencyName::PayPal);
  RdmCollectRewardPanel& p = ShowOffer(ui::CurrencyName::PayPal, RdmEventName::PassPP, PickCondition::doubleRule, 0.5f);
  // Pressing only asks for the video. Until the callback comes, the offer keeps its single value
  // of 0.5 and the balance stays as it was.
  p.ClaimX2BtnBtn->Press();
  d.StepSeconds(0.5);
  EXPECT_TRUE(p.isShowIng) << "no video finished: the offer stays open and unchanged";
  EXPECT_FLOAT_EQ(p.Offer().value, 0.5f);
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(ui::CurrencyName::PayPal), before);

  ASSERT_TRUE(RdmSdkManager::Instance || RdmSdkManager::OnAdFinish);
  RdmSdkManager::OnAdFinish();  // the video was watched to the end
  // 0.5 claimed double pays 1.0. No time is stepped after the callback, so both the payment and
  // the closing have to happen inside it.
  EXPECT_NEAR(CurrencyManager::GetCash(ui::CurrencyName::PayPal), before + 1.0f, 1e-5f);
  EXPECT_FALSE(p.isShowIng);
  RdmSdkManager::OnAdFinish();  // the same completion again (it is not cleared) pays nothing
  EXPECT_NEAR(CurrencyManager::GetCash(ui::CurrencyName::PayPal), before + 1.0f, 1e-5f);
}

TEST_F(CollectRewardPanelTest, AdOfferCollectsAfterTheVideoAndClosingForfeitsIt) {
  OpenRewardMode();
  const float before = CurrencyManager::GetCash(ui::CurrencyName::Amazon);
  RdmCollectRewardPanel& p = ShowOffer(ui::CurrencyName::Amazon, RdmEventName::PassAM, PickCondition::ad, 0.3f);
  p.CloseBtnBtn->Press();
  d.StepSeconds(1.0);
  EXPECT_FALSE(p.isShowIng);
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(ui::CurrencyName::Amazon), before);

  // The offer is shown again because closing gave up the first one. The returned reference is not
  // needed, as p is the same Amazon panel.
  ShowOffer(ui::CurrencyName::Amazon, RdmEventName::PassAM, PickCondition::ad, 0.3f);
  p.VideoCollectBtnBtn->Press();
  RdmSdkManager::OnAdFinish();
  EXPECT_NEAR(CurrencyManager::GetCash(ui::CurrencyName::Amazon), before + 0.3f, 1e-5f);
}

TEST_F(CollectRewardPanelTest, LessElongatedScreensOpenTheBodyAtEightTenths) {
  struct Case {
    engine::Vector2 screen;
    float body;
  };
  // Height over width decides: 2048 / 1536 is about 1.33, under the limit of 1.4, and gives 0.8,
  // while 1920 / 1080 is about 1.78 and gives 1.0.
  for (const Case& k : {Case{{1536, 2048}, 0.8f}, Case{{1080, 1920}, 1.0f}}) {
    // The size must be set before the reset and the reset must come before the panel is shown, or
    // the second case would still be judged by the first screen's ratio.
    engine::Display::Of(d.engine).SetSize(k.screen);
    RdmSdkManager::ResetForTests();  // the ratio is read once per run
    RdmCollectRewardPanel& p = ShowOffer(ui::CurrencyName::PayPal, RdmEventName::PassPP, PickCondition::ad, 0.2f);
    EXPECT_NEAR(p.BackImg()->GetTransform().LocalScale().x, k.body, 1e-4f) << k.screen.x << "x" << k.screen.y;
    p.Hide();
    d.StepSeconds(1.0);
  }
}

TEST_F(CollectRewardPanelTest, CloseButtonAppearsOnlyAfterOneSecond) {
  RdmCollectRewardPanel& p = Panel(ui::CurrencyName::PayPal);
  // Shown directly and not through ShowOffer, whose 1.5 s of stepping would skip the moments this
  // test looks at.
  p.Show({RdmEventName::PassPP, Offer(ui::CurrencyName::PayPal, PickCondition::ad, 0.2f)});
  engine::Transform& close = p.CloseBtnBtn->GetTransform();
  // The checks fall at 0.95 s, 1.15 s and 1.55 s after showing: still zero, growing, and at full
  // size.
  d.StepSeconds(0.95);
  EXPECT_FLOAT_EQ(close.LocalScale().x, 0.0f) << "held at zero size for the first second";
  d.StepSeconds(0.2);
  EXPECT_GT(close.LocalScale().x, 0.0f);
  d.StepSeconds(0.4);
  EXPECT_NEAR(close.LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(CollectRewardPanelTest, ClosingLeadsToTheInterstitialExceptForFreePP) {
  ShowInterPanel& lead = ShowInterPanel::Panel();
  struct Case {
    RdmEventName event;
    bool interAvailable;
    bool leadIn;
  };
  // FreePP gets no lead-in although an interstitial is available, and SignPP gets none because
  // nothing is available. The two true cases need both conditions met.
  for (const Case& k : {Case{RdmEventName::FreePP, true, false}, Case{RdmEventName::PassPP, true, true},
                        Case{RdmEventName::SignPP, false, false}, Case{RdmEventName::LevelPP, true, true}}) {
    SCOPED_TRACE(static_cast<int>(k.event));
    ads->isInterAvailable = k.interAvailable;
    RdmCollectRewardPanel& p = ShowOffer(ui::CurrencyName::PayPal, k.event, PickCondition::ad, 0.2f);
    p.CloseBtnBtn->Press();
    // Read before any time is stepped, so the lead-in has to start within the press itself.
    EXPECT_EQ(lead.isShowIng, k.leadIn);
    // Two seconds let the collect panel close and the lead-in run out, so the next case starts
    // with neither showing.
    d.StepSeconds(2.0);
    EXPECT_FALSE(lead.isShowIng) << "the lead-in counts down and goes";
  }
}

}  // namespace
}  // namespace reward
