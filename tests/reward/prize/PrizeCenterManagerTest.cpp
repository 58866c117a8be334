// The prize centre's data against the real reward bridge: the random pick, targets from the
// first configured item, and the redeemed flags of each mode.

#include <map>
#include <set>

#include "engine/core/Random.h"
#include "reward/prize/PrizeCenterManager.h"
#include "tests/reward/currency/RewardTestSupport.h"

namespace reward {
namespace {

using ui::CurrencyName;

PrizeConfig Prize(int id, CurrencyName currency, RdmEventName event = RdmEventName::iP1) {
  PrizeConfig p;
  p.itemId = id;
  p.prizeName = "Prize " + std::to_string(id);
  p.currencyName = currency;
  p.eventName = event;
  return p;
}

class PrizeCenterManagerTest : public test::RewardFixture {
 protected:
  PrizeCenterManager* CreateManager(std::vector<PrizeConfig> prizes, int mode = 1) {
    engine::GameObject* go =
        driver.engine.CreateGameObject("PrizeCenterManager", nullptr, engine::TransformKind::Plain, false);
    auto* m = go->AddComponent<PrizeCenterManager>();
    m->prizeConfigs = std::move(prizes);
    m->prizeMode = mode;
    go->SetActive(true);
    return m;
  }
  // The default configuration's first iPhone12 item is worth 30 pieces.
  static void AddPieces(float amount) {
    CurrencyManager::AddTrueCurrency(RdmNS::CanShowResult::Success(
        "iPhone12", true, RdmNS::PickCondition::direct, RdmNS::CoinRuleType::Fixed, amount));
  }
};

TEST_F(PrizeCenterManagerTest, RandomPickIsDistinctAndUniform) {
  PrizeCenterManager* m = CreateManager({Prize(1, CurrencyName::iPhone12), Prize(2, CurrencyName::PayPal),
                                         Prize(3, CurrencyName::Amazon), Prize(4, CurrencyName::iPhone12)});
  EXPECT_EQ(PrizeCenterManager::Instance.Get(), m);
  engine::Random::Seed(11);
  // Every prize once for a count equal to the list, not always in the same order.
  std::set<std::vector<int>> orders;
  for (int round = 0; round < 50; ++round) {
    std::vector<int> ids;
    for (const PrizeConfig& p : m->GetRandomPrizeConfig(4)) ids.push_back(p.itemId);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{1, 2, 3, 4}));
    orders.insert(ids);
  }
  EXPECT_GT(orders.size(), 10u);
  // One prize, each with equal chance: 8000 draws, each count within 5% of 2000 (about 4.5 sigma).
  std::map<int, int> seen;
  for (int draw = 0; draw < 8000; ++draw) {
    auto one = m->GetRandomPrizeConfig(1);
    ASSERT_EQ(one.size(), 1u);
    ++seen[one[0].itemId];
  }
  ASSERT_EQ(seen.size(), 4u);
  for (auto [id, count] : seen) EXPECT_NEAR(count, 2000, 100) << "prize " << id;
  // Out-of-range counts neither crash nor repeat a prize.
  EXPECT_EQ(m->GetRandomPrizeConfig(9).size(), 4u);
  EXPECT_TRUE(m->GetRandomPrizeConfig(0).empty());
  EXPECT_TRUE(m->GetRandomPrizeConfig(-1).empty());
}

TEST_F(PrizeCenterManagerTest, TargetProgressAndRedeemableAtTheFirstItem) {
  Open();
  PrizeCenterManager* m = CreateManager({Prize(1, CurrencyName::iPhone12)});
  const PrizeConfig& prize = m->prizeConfigs[0];
  EXPECT_FLOAT_EQ(prize.TargetValue(), 30.0f);
  struct Step {
    float add;
    bool redeemable;
    const char* text;
    float progress;
  };
  for (Step s : {Step{0, false, "0/30", 0.0f}, Step{29, false, "29/30", 29.0f / 30},
                 Step{1, true, "30/30", 1.0f}, Step{5, true, "35/30", 1.0f}}) {
    AddPieces(s.add);
    SCOPED_TRACE(s.text);
    EXPECT_EQ(m->IsRedeemable(prize), s.redeemable);
    EXPECT_EQ(prize.ProgressText(), s.text);
    EXPECT_FLOAT_EQ(prize.Progress(), s.progress);
  }
}

TEST_F(PrizeCenterManagerTest, NoConfiguredItemMeansNoTargetAndNothingRedeemable) {
  // The mode is not open: no configuration lists the currency.
  PrizeCenterManager* m = CreateManager({Prize(1, CurrencyName::iPhone12)});
  EXPECT_FLOAT_EQ(m->prizeConfigs[0].TargetValue(), 0.0f);
  EXPECT_FALSE(m->IsRedeemable(m->prizeConfigs[0]));
  EXPECT_FLOAT_EQ(m->prizeConfigs[0].Progress(), 0.0f);
}

TEST_F(PrizeCenterManagerTest, RedeemingMarksTheFlagOfTheModeAndKeepsTheBalance) {
  Open();
  AddPieces(30);
  struct Case {
    int mode;
    const char* key;
  };
  for (Case c : {Case{1, "IsPrizeRedeemediPhone12"}, Case{2, "SinglePrizeRedeemStatePrefKey"},
                 Case{3, "SinglePrizeRedeemStatePrefKey"}}) {
    SCOPED_TRACE(c.mode);
    engine::Prefs::Shared().DeleteKey("IsPrizeRedeemediPhone12");
    engine::Prefs::Shared().DeleteKey("SinglePrizeRedeemStatePrefKey");
    PrizeCenterManager* m = CreateManager(
        {Prize(1, CurrencyName::iPhone12), Prize(2, CurrencyName::PayPal), Prize(3, CurrencyName::iPhone12)},
        c.mode);
    ASSERT_NE(m->SinglePrize(), nullptr);
    EXPECT_EQ(m->SinglePrize()->itemId, 1);
    ASSERT_TRUE(m->IsRedeemable(m->prizeConfigs[0]));
    m->SetToRedeemed(m->prizeConfigs[0]);
    EXPECT_EQ(engine::Prefs::Shared().GetInt(c.key), 1);
    // Both prizes of the currency are redeemed by the one redemption; the balance stays whole.
    EXPECT_TRUE(m->IsRedeemed(m->prizeConfigs[0]));
    EXPECT_TRUE(m->IsRedeemed(m->prizeConfigs[2]));
    EXPECT_FALSE(m->IsRedeemable(m->prizeConfigs[2]));
    if (c.mode == 1) EXPECT_FALSE(m->IsRedeemed(m->prizeConfigs[1]));
    EXPECT_FLOAT_EQ(m->prizeConfigs[0].CurrentValue(), 30.0f);
    EXPECT_EQ(m->prizeConfigs[0].ProgressText(), "30/30");
    driver.engine.Destroy(&m->GetGameObject());
    driver.StepFrame();
    EXPECT_EQ(PrizeCenterManager::Instance.Get(), nullptr);
  }
}

}  // namespace
}  // namespace reward
