/*
 * Exercises the rules that decide whether an event may show a reward and how large it is. Most
 * tests build a small configuration as JSON, run it through the real parser and create an
 * RdmPopManager from it and the fixture's achievement manager. CanShow then combines a gate (rate,
 * interval or cool-down), a cash rule that turns the cash totals into a value range, and a coin
 * rule that draws the value. Gates remember earlier shows and the totals live in the achievement
 * manager, so the order of calls within a test matters.
 */
#include "sdk/rdm/RdmPopManager.h"

#include "engine/core/Log.h"
#include "sdk/rdm/RdmAchievementManager.h"
#include "sdk/rdm/RdmStore.h"
#include "RdmTestSupport.h"

#include <nlohmann/json.hpp>

namespace RdmNS {
namespace {

using Json = nlohmann::json;

// The meaning of param depends on the rule name: a percentage for event_with_rate, a number of
// refused calls for event_with_interval, seconds for event_with_cooldown. The coin number matters
// only with fixed_coin.
Json PopRuleJson(const std::string& name, const std::string& param, const std::string& event,
                 const std::string& pick = "direct", const std::string& coin = "rand_coin",
                 const std::string& coinNum = "") {
  return {{"name", name}, {"pick_condition", pick}, {"param", param}, {"event", event},
          {"coin_rule_name", coin}, {"coin_num", coinNum}};
}

// One currency with the given cash rule steps and pop rules.
std::shared_ptr<RdmConfig> MakeConfig(const std::string& currency, bool isFloat, const std::string& cashRule,
                                      const std::vector<std::string>& steps, const std::vector<Json>& popRules) {
  Json params = Json::array();
  for (const auto& step : steps) params.push_back({{"param", step}});
  // The JSON library reads a braced list as an object when each element is a pair that starts with
  // a string, and as an array otherwise. The brace depth here therefore makes mulit_currency an
  // array holding one object.
  Json doc = {{"isSuccess", true},
              {"data",
               {{"mulit_currency",
                 {{{"currency", currency},
                   {"is_float", isFloat ? "1" : "0"},
                   {"item_configs", Json::array()},
                   {"pop_rules", Json(popRules)},
                   {"cash_rule", {{"name", cashRule}, {"params", params}}}}}}}}};
  std::string error;
  auto config = RdmConfig::Parse(doc.dump(), &error);
  // An ASSERT cannot be used in a function that returns a value, so a failed parse is only
  // reported here.
  EXPECT_NE(config, nullptr) << error;
  return config;
}

class RdmRulesTest : public test::RdmStoreFixture {
 protected:
  // The manager keeps looking at the fixture's achievements, so cash added after this call still
  // changes which step is picked. The config pointer must not be null.
  RdmPopManager Build(const std::shared_ptr<RdmConfig>& config) { return RdmPopManager(*config, achievements); }
  RdmAchievementManager achievements;
};

// The step taken is the last one whose minimum is not above the total, so 9.99 stays on the step
// from 0 and exactly 10 moves to the next. A total below the first minimum, such as -1, still gets
// the first step.
TEST_F(RdmRulesTest, PickParamWalksAscendingSteps) {
  CashRule rule{"cost_total", {"0,0.5,1", "10,0.1,0.2", "20,0.01,0.02"}};
  CostTotalCashRule cash("PayPal", rule, achievements);
  ASSERT_EQ(cash.param.size(), 3u);
  const std::pair<float, float> cases[] = {{9.99f, 0.5f}, {10.0f, 0.1f}, {25.0f, 0.01f}, {-1.0f, 0.5f},
                                           {20.0f, 0.01f}, {0.0f, 0.5f}, {3.4e38f, 0.01f}};
  for (const auto& [total, randMin] : cases) EXPECT_FLOAT_EQ(cash.PickParam(total).randMin, randMin) << total;

  // With a single step from 5, even a total of 0 gets that step, so a rule with at least one
  // usable step has an answer for each of these totals.
  CostTotalCashRule single("PayPal", CashRule{"cost_total", {"5,1,2"}}, achievements);
  for (float total : {0.0f, 5.0f, 1000.0f}) EXPECT_FLOAT_EQ(single.PickParam(total).randMax, 2.0f);
}

TEST_F(RdmRulesTest, CashRuleJudgesTheRightTotalAndLogsThePick) {
  RdmLogSwitch::SetEnabled(true);
  engine::LogCapture capture;
  const CashRule rule{"x", {"0,0.5,1", "10,0.1,0.2"}};
  // The 12 of fixed cash lifts the first rule to the step from 10. The second rule counts only
  // random cash, here 1, and stays on the step from 0, giving limits of 0.5 to 1.
  achievements.AddCashWithType(CoinRuleType::Fixed, "PayPal", 12.0f);
  achievements.AddCashWithType(CoinRuleType::Rand, "PayPal", 1.0f);
  CostTotalCashRule total("PayPal", rule, achievements);
  RandCostTotalCashRule random("PayPal", rule, achievements);
  const ValueLimit a = total.GetNextValueLimit();
  EXPECT_EQ(a.cashRuleManagerType, CashRuleManagerType::CostTotalCashRule);
  EXPECT_FLOAT_EQ(a.minLimit, 0.1f);
  EXPECT_FLOAT_EQ(a.maxLimit, 0.2f);
  const ValueLimit b = random.GetNextValueLimit();
  EXPECT_EQ(b.cashRuleManagerType, CashRuleManagerType::RandCostTotalCashRule);
  EXPECT_FLOAT_EQ(b.maxLimit, 1.0f);
  // The amount in the log line is the minimum of the chosen step, not the cash total it was judged
  // by.
  EXPECT_TRUE(capture.Contains("rdm:pick CostTotalCashRule params amount:10[0.1,0.2]"));
  EXPECT_TRUE(capture.Contains("rdm:pick RandCostTotalCashRule params amount:0[0.5,1]"));
}

TEST_F(RdmRulesTest, UnusableStepsAreSkippedAndAlwaysLogged) {
  // The messages about bad steps have to appear even with the debug switch off.
  RdmLogSwitch::SetEnabled(false);
  engine::LogCapture capture;
  // Four steps are unusable: one with two numbers, one without a value, one with a letter and an
  // empty one. In the remaining step the spaces are ignored, and so is the fourth number.
  CostTotalCashRule cash("PayPal", CashRule{"cost_total", {"0,1", std::nullopt, "a,1,2", " 5 , 1 , 2 ,9", ""}},
                         achievements);
  ASSERT_EQ(cash.param.size(), 1u);
  EXPECT_FLOAT_EQ(cash.param[0].minAmount, 5.0f);
  EXPECT_EQ(capture.Count("parse the cash rule with exception:"), 4u);
}

// Rates 100 and 0 are exact and checked on each pass; only the rate of 30 depends on chance.
TEST_F(RdmRulesTest, RateGate) {
  auto config = MakeConfig("PayPal", true, "cost_total", {"0,1,2"},
                           {PopRuleJson("event_with_rate", "100", "Always"), PopRuleJson("event_with_rate", "0", "Never"),
                            PopRuleJson("event_with_rate", "30", "Some")});
  RdmPopManager pop = Build(config);
  int some = 0;
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(pop.CanShow("PayPal", "Always").canShow);
    const CanShowResult never = pop.CanShow("PayPal", "Never");
    EXPECT_FALSE(never.canShow);
    // The middle of the reason is the number drawn, which varies, so the test compares only its
    // start and the configured rate at its end.
    EXPECT_EQ(never.reason.rfind("block by rate ", 0), 0u);
    EXPECT_EQ(never.reason.substr(never.reason.size() - 2), " 0");
    some += pop.CanShow("PayPal", "Some").canShow ? 1 : 0;
  }
  // About 60 of 200 calls should pass, with a standard deviation near 6.5. The limits lie more
  // than four deviations away on either side, so a chance failure is very unlikely.
  EXPECT_GT(some, 30);
  EXPECT_LT(some, 90);
}

TEST_F(RdmRulesTest, IntervalGateSkipsTwoAfterEachShow) {
  auto config = MakeConfig("PayPal", true, "cost_total", {"0,1,2"}, {PopRuleJson("event_with_interval", "2", "PassPP")});
  RdmPopManager pop = Build(config);
  // The first call shows and sets the counter to 2; the next two calls are refused while it counts
  // down, and the fourth shows and sets it again.
  const char* expected[] = {"", "block by interval 2", "block by interval 1", "", "block by interval 2",
                            "block by interval 1", ""};
  for (const char* reason : expected) {
    const CanShowResult result = pop.CanShow("PayPal", "PassPP");
    EXPECT_EQ(result.reason, reason);
    EXPECT_EQ(result.canShow, std::string(reason).empty());
  }
}

TEST_F(RdmRulesTest, IntervalGateIsNotArmedByAZeroValue) {
  auto config = MakeConfig("PayPal", true, "cost_total", {"0,0,0", "5,1,2"},
                           {PopRuleJson("event_with_interval", "2", "PassPP")});
  RdmPopManager pop = Build(config);
  // With no cash yet, the step from 0 applies, and its range of 0 to 0 leaves nothing to show. A
  // refusal leaves the currency empty and the coin type unknown but still reports the pick
  // condition.
  CanShowResult first = pop.CanShow("PayPal", "PassPP");
  EXPECT_FALSE(first.canShow);
  EXPECT_EQ(first.reason, "block by value 0");
  EXPECT_FALSE(first.currency.has_value());
  EXPECT_EQ(first.pickCondition, PickCondition::direct);
  EXPECT_EQ(first.coinRuleType, CoinRuleType::Unknow);
  achievements.AddCashWithType(CoinRuleType::Fixed, "PayPal", 5.0f);
  // Five units of cash select the step with values from 1 to 2. Had the refused call armed the
  // gate, this call would be blocked by interval 2.
  EXPECT_TRUE(pop.CanShow("PayPal", "PassPP").canShow);
}

// The cool-down has to be exceeded, not just reached: after a show at 1000 with 60 seconds, 1060
// is still refused and 1061 passes. The reason lists the last show, the cool-down and the current
// time.
TEST_F(RdmRulesTest, CoolDownGateUsesTheSteppedClock) {
  test::SteppedClock clock(1000);
  auto config = MakeConfig("PayPal", true, "cost_total", {"0,1,2"}, {PopRuleJson("event_with_cooldown", "60", "FreePP")});
  RdmPopManager pop = Build(config);
  EXPECT_TRUE(pop.CanShow("PayPal", "FreePP").canShow);
  clock.Advance(60);
  const CanShowResult blocked = pop.CanShow("PayPal", "FreePP");
  EXPECT_EQ(blocked.reason, "block by time 1000 60 1060");
  clock.Advance(1);
  // Passing here also shows that the refused call at 1060 did not restart the wait.
  EXPECT_TRUE(pop.CanShow("PayPal", "FreePP").canShow);
  EXPECT_EQ(pop.CanShow("PayPal", "FreePP").reason, "block by time 1061 60 1061");
}

TEST_F(RdmRulesTest, ValuesForWholeAndFractionalCurrencies) {
  struct Case {
    bool isFloat;
    std::string pick;
    std::string step;
    float expected;
    PickCondition pickCondition;
  };
  // Each step has equal limits, which takes chance out of the draw. The double condition halves
  // the value, and whole currencies drop the fraction: 3 becomes 1.5, or 1 for a whole currency.
  // In the first row 0.7 is cut to 0 and the event still shows, so the refusal for a zero value
  // does not look at the cut result.
  const Case cases[] = {
      {false, "direct", "0,0.7,0.7", 0.0f, PickCondition::direct},
      {true, "direct", "0,0.7,0.7", 0.7f, PickCondition::direct},
      {true, "double", "0,3,3", 1.5f, PickCondition::doubleRule},
      {false, "double", "0,3,3", 1.0f, PickCondition::doubleRule},
      {false, "ad", "0,2.9,2.9", 2.0f, PickCondition::ad},
      {true, "nopop", "0,2,2", 2.0f, PickCondition::nopop},
  };
  for (const Case& c : cases) {
    auto config = MakeConfig("Coins", c.isFloat, "cost_total", {c.step},
                             {PopRuleJson("event_with_rate", "100", "E", c.pick)});
    RdmPopManager pop = Build(config);
    const CanShowResult result = pop.CanShow("Coins", "E");
    SCOPED_TRACE(c.step + " " + c.pick);
    EXPECT_TRUE(result.canShow);
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(result.currency, "Coins");
    EXPECT_EQ(result.isFloat, c.isFloat);
    EXPECT_EQ(result.pickCondition, c.pickCondition);
    EXPECT_EQ(result.coinRuleType, CoinRuleType::Rand);
    EXPECT_FLOAT_EQ(result.value, c.expected);
  }
}

TEST_F(RdmRulesTest, RandomValuesStayInsideTheStepRange) {
  auto config = MakeConfig("PayPal", true, "cost_total", {"0,0.5,1"}, {PopRuleJson("event_with_rate", "100", "E")});
  RdmPopManager pop = Build(config);
  // Both ends of the range are allowed. A refused call would fail as well, unless its value
  // happened to lie in the range.
  for (int i = 0; i < 500; ++i) {
    const float value = pop.CanShow("PayPal", "E").value;
    ASSERT_GE(value, 0.5f);
    ASSERT_LE(value, 1.0f);
  }
}

TEST_F(RdmRulesTest, FixedCoinAgainstCashRuleKinds) {
  struct Case {
    std::string cashRule;
    std::string step;
    bool canShow;
    std::string reason;
  };
  // Under cost_total a fixed coin needs an upper limit above its own value: with a coin of 5, a
  // limit of 5 gives -1 and a refusal, while 5.01 lets it through. Under rand_cost_total the limit
  // of 2 does not hold it back.
  const Case cases[] = {
      {"cost_total", "0,1,5", false, "block by value -1"},
      {"cost_total", "0,1,5.01", true, ""},
      {"rand_cost_total", "0,1,2", true, ""},
  };
  for (const Case& c : cases) {
    auto config = MakeConfig("PayPal", true, c.cashRule, {c.step},
                             {PopRuleJson("event_with_rate", "100", "E", "direct", "fixed_coin", "5")});
    RdmPopManager pop = Build(config);
    const CanShowResult result = pop.CanShow("PayPal", "E");
    SCOPED_TRACE(c.cashRule + " " + c.step);
    EXPECT_EQ(result.canShow, c.canShow);
    EXPECT_EQ(result.reason, c.reason);
    if (c.canShow) {
      EXPECT_FLOAT_EQ(result.value, 5.0f);
      EXPECT_EQ(result.coinRuleType, CoinRuleType::Fixed);
    }
  }
  FixedCoinRule fixed(5.0f);
  // The kind of cash rule is decisive here: 5 lies well inside 0 to 100, but an unknown kind still
  // gives -1.
  EXPECT_FLOAT_EQ(fixed.GetValue({CashRuleManagerType::Unknow, 0, 100}), -1.0f);
}

TEST_F(RdmRulesTest, RuleSelectionAndRefusals) {
  // The first rule for Twice has rate 0 and could never pass, so a successful call shows that the
  // later rule for the same event counts.
  auto config = MakeConfig("PayPal", true, "cost_total", {"0,1,1"},
                           {PopRuleJson("event_with_rate", "0", "Twice"), PopRuleJson("event_with_rate", "100", "Twice"),
                            PopRuleJson("event_with_rates", "100", "Misspelt"),
                            PopRuleJson("event_with_rate", "ten", "BadParam"),
                            PopRuleJson("event_with_rate", "100", "BadCoin", "direct", "fixed_coin", "five"),
                            PopRuleJson("event_with_rate", "100", "RandByDefault", "direct", "other_coin", "five")});
  RdmPopManager pop = Build(config);
  EXPECT_TRUE(pop.CanShow("PayPal", "Twice").canShow);
  // A rule with an unknown name, a param that is not a number or a fixed coin that is not a number
  // is dropped, and its event then looks as if it had never been configured.
  EXPECT_EQ(pop.CanShow("PayPal", "Misspelt").reason, "not found this event pop manager");
  EXPECT_EQ(pop.CanShow("PayPal", "BadParam").reason, "not found this event pop manager");
  EXPECT_EQ(pop.CanShow("PayPal", "BadCoin").reason, "not found this event pop manager");
  // An unknown coin rule name falls back to the random coin, which does not need the coin number,
  // so "five" does no harm here.
  EXPECT_EQ(pop.CanShow("PayPal", "RandByDefault").coinRuleType, CoinRuleType::Rand);
  EXPECT_EQ(pop.CanShow("PayPal", "passpp").reason, "not found this event pop manager");
  // An unknown currency has its own reason, separate from that of an unknown event.
  EXPECT_EQ(pop.CanShow("Amazon", "Twice").reason, "not find this currency Amazon");
}

TEST_F(RdmRulesTest, CurrencyWithoutUsableCashRuleRefusesEveryEvent) {
  // Two ways to end up without a cash rule: a name that is not known, and a known name whose only
  // step has too few numbers. The event has rate 100, so the refusal cannot come from its gate.
  for (const auto& [name, steps] :
       std::vector<std::pair<std::string, std::vector<std::string>>>{{"total_cost", {"0,1,2"}}, {"cost_total", {"0,1"}}}) {
    auto config = MakeConfig("PayPal", true, name, steps, {PopRuleJson("event_with_rate", "100", "E")});
    RdmPopManager pop = Build(config);
    EXPECT_EQ(pop.CanShow("PayPal", "E").reason, "no usable cash rule for this currency PayPal") << name;
  }
}

}  // namespace
}  // namespace RdmNS
