/*
 * Checks how a currency amount is written, how names are matched, and how the two balances of a
 * currency move. The true balance changes as soon as a reward is collected, while the display
 * balance follows when coins land or when it is synced, and labels and listeners follow the
 * display one. Most tests call Open first, because collecting goes through the running SDK.
 * FakeCoinLayer holds the coins back, so a test can look at the balances in between.
 */
#include "reward/currency/CurrencyManager.h"

#include "engine/ui/Text.h"
#include "reward/currency/RdmCurrencyBalanceUpdater.h"
#include "RewardTestSupport.h"

namespace reward {
namespace {

using test::FakeCoinLayer;
using test::RewardFixture;
using ui::CurrencyName;

// Whether an amount is whole is decided on the value and not on the rounded text: 0.999 reads
// "1.00" and 0.004 reads "0.00", while 0 reads "0". An amount that rounds to zero loses its minus
// sign. The float 0.005f lies slightly below 0.005 and must still round up to "0.01", so plain
// rounding of the binary value would not pass.
TEST(CovertToDisplayStringTest, WholeAmountsWithoutDecimalsOthersWithTwo) {
  struct Case {
    float value;
    const char* expected;
  } cases[] = {
      {5.0f, "5"},      {12.0f, "12"},      {0.0f, "0"},        {5.5f, "5.50"},   {12.5f, "12.50"},
      {0.126f, "0.13"}, {0.004f, "0.00"},   {0.999f, "1.00"},   {0.125f, "0.13"}, {0.005f, "0.01"},
      {-1.5f, "-1.50"}, {-0.004f, "0.00"},  {1000.0f, "1000"},  {10.05f, "10.05"},
      // seven significant digits: the fraction is below what a float shows, so it reads whole
      {123456.7f, "123456.70"}, {1234567.1f, "1234567"},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrencyManager::CovertToDisplayString(c.value), c.expected) << c.value;
}

// Matching is case-sensitive, and an unknown name throws instead of falling back to some currency.
TEST(ToCurrencyNameTest, ExactNamesOnly) {
  EXPECT_EQ(ToCurrencyName("PayPal"), CurrencyName::PayPal);
  EXPECT_EQ(ToCurrencyName("Amazon"), CurrencyName::Amazon);
  EXPECT_EQ(ToCurrencyName("iPhone12"), CurrencyName::iPhone12);
  EXPECT_THROW(ToCurrencyName("paypal"), CurrencyError);
  EXPECT_THROW(ToCurrencyName("iphone12"), CurrencyError);
}

class CurrencyManagerTest : public RewardFixture {};

TEST_F(CurrencyManagerTest, CoinCollectRaisesTrueAtOnceAndDisplayInTwentyStepsEndingOnTrue) {
  FakeCoinLayer layer;
  CurrencyCollectManager::SetCoinLayer(&layer);
  Open();
  std::vector<float> shown;
  // Registering a listener calls it at once with the current display balance, so a new listener
  // needs no separate first read.
  CurrencyManager::OnCoinChanged([&](float v) { shown.push_back(v); }, CurrencyName::PayPal);
  ASSERT_EQ(shown, std::vector<float>{0.0f});

  RdmNS::CanShowResult one = RdmNS::CanShowResult::Success("PayPal", true, RdmNS::PickCondition::direct,
                                                           RdmNS::CoinRuleType::Fixed, 1.0f);
  CurrencyCollectManager::GetRdmCurrencyWithTween(CurrencyName::PayPal, one);
  // The collect has already been booked in the true balance while the display balance still waits
  // for the coins in the air.
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(CurrencyName::PayPal), 1.0f);
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::PayPal), 0.0f);
  ASSERT_EQ(layer.flights.size(), 1u);
  EXPECT_FLOAT_EQ(layer.flights[0].amount, 1.0f);

  // Each coin adds 1.0 / 20 = 0.05 to the display balance, so nineteen of them bring it to 0.95.
  for (int coin = 19; coin >= 1; --coin) layer.Land(coin);
  EXPECT_NEAR(CurrencyManager::GetDisplayCash(CurrencyName::PayPal), 0.95f, 1e-5);
  // Coin 0 adds the last 0.05 and then runs the flight's completion, which copies the true balance
  // over. That removes the rounding error of twenty float additions, so the next check can ask for
  // exact equality.
  layer.Land(0);
  EXPECT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::PayPal), CurrencyManager::GetCash(CurrencyName::PayPal));
  ASSERT_EQ(shown.size(), 22u);  // at once, twenty coins, the final sync
  EXPECT_NEAR(shown[1], 0.05f, 1e-6);
  EXPECT_EQ(shown.back(), 1.0f);

  // The rising form syncs at once.
  CurrencyCollectManager::GetRdmCurrencyWithRisingTween(CurrencyName::PayPal, one, {0, 0}, "+1", 1.0f);
  EXPECT_EQ(layer.rising, 1);
  // No coin is landed for this second collect, yet the display balance goes from 1 to 2 together
  // with the true one.
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::PayPal), 2.0f);
}

TEST_F(CurrencyManagerTest, WithoutACoinLayerTheCollectStillLandsInBothBalances) {
  Open();
  RdmNS::CanShowResult two = RdmNS::CanShowResult::Success("iPhone12", false, RdmNS::PickCondition::direct,
                                                           RdmNS::CoinRuleType::Fixed, 2.0f);
  // With no layer there is nobody to run a completion callback, so the display balance has to be
  // synced by the collect itself.
  CurrencyCollectManager::GetRdmCurrencyWithTween(CurrencyName::iPhone12, two);
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(CurrencyName::iPhone12), 2.0f);
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::iPhone12), 2.0f);
}

TEST_F(CurrencyManagerTest, LabelShowsTheBalanceAtOnceAndADebitOnlyAfterSync) {
  Open();
  // The amount is booked directly in the SDK before the label exists, so no change event can fill
  // the label. It has to read the balance when it wakes.
  RdmNS::RdmApi::CollectCash(RdmNS::CanShowResult::Success("Amazon", true, RdmNS::PickCondition::direct,
                                                           RdmNS::CoinRuleType::Fixed, 12.5f));
  // The object is created inactive so that currencyName is set before the updater first runs.
  engine::GameObject* go = driver.engine.CreateGameObject("Balance", nullptr, engine::TransformKind::Rect, false);
  auto* text = go->AddComponent<engine::Text>();
  go->AddComponent<RdmCurrencyBalanceUpdater>()->currencyName = CurrencyName::Amazon;
  go->SetActive(true);
  EXPECT_EQ(text->text, "$ 12.50");

  // A debit is a collect with a negative amount: 12.5 - 2.5 = 10. The true balance drops at once,
  // but the label keeps the old text until the sync, and then shows a whole amount without
  // decimals.
  CurrencyManager::AddTrueCurrency(RdmNS::CanShowResult::Success("Amazon", true, RdmNS::PickCondition::direct,
                                                                 RdmNS::CoinRuleType::Fixed, -2.5f));
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(CurrencyName::Amazon), 10.0f);
  EXPECT_EQ(text->text, "$ 12.50");
  CurrencyManager::SyncTheDisplayCurrencyToTrue(CurrencyName::Amazon);
  EXPECT_EQ(text->text, "$ 10");
}

TEST_F(CurrencyManagerTest, RecordsAreLookedUpByNameAndMissingOnesAreErrors) {
  Open();
  EXPECT_EQ(CurrencyManager::GetCurrencyConfig("Amazon").redeemTaskType, RedeemTaskType::CountDownTask);
  EXPECT_TRUE(capture.Contains("------Amazon"));
  EXPECT_THROW(CurrencyManager::GetCurrencyConfig("amazon"), CurrencyError);
  EXPECT_EQ(CurrencyManager::GetCurrencyConfig(CurrencyName::PayPal).GetItems().size(), 2u);

  // Activating a second manager replaces the records of the first. Within its list the first
  // record for a currency wins and the duplicate is only logged, so PayPal gives "a". Amazon,
  // which only the first manager had, now throws.
  engine::GameObject* go = driver.engine.CreateGameObject("Second", nullptr, engine::TransformKind::Plain, false);
  auto* cm = go->AddComponent<CurrencyManager>();
  cm->currencyConfigs = {{CurrencyName::PayPal, "a", RedeemTaskType::Task},
                         {CurrencyName::PayPal, "b", RedeemTaskType::CountDownTask}};
  go->SetActive(true);
  EXPECT_TRUE(capture.Contains("CurrencyManager.currencyConfigs[1]: a second record for PayPal"));
  EXPECT_EQ(CurrencyManager::GetCurrencyConfig(CurrencyName::PayPal).collectSprite, "a");
  EXPECT_THROW(CurrencyManager::GetCurrencyConfig(CurrencyName::Amazon), CurrencyError);
}

}  // namespace
}  // namespace reward
