/*
 * Checks the counters and cash balances that the SDK keeps in the shared preferences, and the text
 * index that makes them listable. The achievement manager writes through the store, which prefixes
 * each key with RDM_ and records it in RDM_all_keys with its type: 1 for int, 2 for string, 3 for
 * float. Listing walks that index, so a key missing from it would not be listed. The fixture gives
 * each test a new preference file and pins the time zone to UTC, on which the expected dates
 * depend.
 */
#include "sdk/rdm/RdmAchievementManager.h"
#include "sdk/rdm/RdmStore.h"

#include "engine/core/Log.h"
#include "RdmTestSupport.h"

#include <map>

namespace RdmNS {
namespace {

using test::RdmStoreFixture;

// 2026-12-22 12:00:00 UTC.
constexpr int64_t kNoonDec22 = 1797940800;
constexpr int64_t kDay = 86400;

// Allows lookup by name where order does not matter. A missing key reads as an empty string, which
// fails the comparison.
std::map<std::string, std::string> AllAsMap() {
  auto all = RdmStore::GetAll();
  return {all.begin(), all.end()};
}

using RdmStoreTest = RdmStoreFixture;

TEST_F(RdmStoreTest, FirstStartIndexesOpenTimesActiveDayAndLastDate) {
  RdmAchievementManager achievements;
  achievements.IncOpenTimes();
  achievements.GetTimeSuccess(kNoonDec22);
  EXPECT_EQ(achievements.GetOpenTimes(), 1);
  EXPECT_EQ(achievements.GetActiveDay(), 1);
  EXPECT_EQ(RdmStore::GetString("last_date"), "2026-12-22");
  // Entries stand in the order of first writing, each as key, #, type digit and comma. GetAll
  // returns them in that order.
  EXPECT_EQ(Prefs().GetString("RDM_all_keys"), "RDM_open_times#1,RDM_active_day#1,RDM_last_date#2,");
  const auto all = RdmStore::GetAll();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], (std::pair<std::string, std::string>{"RDM_open_times", "1"}));
  EXPECT_EQ(all[2], (std::pair<std::string, std::string>{"RDM_last_date", "2026-12-22"}));
}

TEST_F(RdmStoreTest, ActiveDaysCountLocalDatesNotTimestamps) {
  RdmAchievementManager achievements;
  struct Step {
    int64_t timestamp;
    int expectedDays;
    const char* expectedDate;
  };
  // The steps run in sequence on one manager, so each expected count builds on the rows before it.
  // The day rises whenever the date differs from the stored one, not only when it is later.
  const Step steps[] = {
      {kNoonDec22, 1, "2026-12-22"},
      {kNoonDec22 + 11 * 3600, 1, "2026-12-22"},  // 23:00 the same day
      {kNoonDec22 + kDay, 2, "2026-12-23"},
      {kNoonDec22 + kDay + 60, 2, "2026-12-23"},
      {kNoonDec22 - 5 * kDay, 3, "2026-12-17"},  // an earlier date is also a new day
  };
  for (const Step& step : steps) {
    achievements.GetTimeSuccess(step.timestamp);
    EXPECT_EQ(achievements.GetActiveDay(), step.expectedDays) << step.timestamp;
    EXPECT_EQ(RdmStore::GetString("last_date"), step.expectedDate);
    EXPECT_FALSE(Prefs().HasUnsavedChanges());
  }
}

TEST_F(RdmStoreTest, LocalDateFollowsTheDeviceTimeZone) {
  // POSIX zone texts count westward, so "JST-9" means nine hours ahead of UTC.
  test::SetTimeZone("JST-9");
  RdmAchievementManager achievements;
  achievements.GetTimeSuccess(kNoonDec22 + 10 * 3600);  // 22:00 UTC is 07:00 the next day in Tokyo
  EXPECT_EQ(RdmStore::GetString("last_date"), "2026-12-23");
  test::SetTimeZone("UTC0");
}

TEST_F(RdmStoreTest, TimeFailureLogsAndCountsNothing) {
  // The fixture leaves logging off, so without this the message would not be captured.
  RdmLogSwitch::SetEnabled(true);
  engine::LogCapture capture;
  RdmAchievementManager achievements;
  achievements.GetTimeFail(0, "Couldn't connect to server");
  EXPECT_TRUE(capture.Contains("rdm:cal timestamp error 0 Couldn't connect to server"));
  EXPECT_EQ(achievements.GetActiveDay(), 0);
  EXPECT_EQ(Prefs().GetString("RDM_all_keys"), "");
}

TEST_F(RdmStoreTest, CashAndRandomCashTotals) {
  RdmAchievementManager achievements;
  achievements.AddCashWithType(CoinRuleType::Fixed, "PayPal", 2.0f);
  EXPECT_FLOAT_EQ(achievements.GetCash("PayPal"), 2.0f);
  EXPECT_FLOAT_EQ(achievements.GetRandCash("PayPal"), 0.0f);
  // Random cash counts in both totals: the balance goes from 2.0 to 2.5 and the random part from 0
  // to 0.5. Fixed cash raises the balance alone.
  achievements.AddCash(CanShowResult::Success("PayPal", true, PickCondition::direct, CoinRuleType::Rand, 0.5f));
  EXPECT_FLOAT_EQ(achievements.GetCash("PayPal"), 2.5f);
  EXPECT_FLOAT_EQ(achievements.GetRandCash("PayPal"), 0.5f);
  EXPECT_FLOAT_EQ(achievements.GetCash("Amazon"), 0.0f);

  RdmStore::SetFloat("cash_amount_Amazon", 12.0f);
  RdmStore::SetFloat("rand_cash_amount_Amazon", 4.0f);
  // The balance falls from 12 to 2. The random part would be 4 - 10 = -6 but stops at zero.
  achievements.SubCash("Amazon", 10.0f);
  EXPECT_FLOAT_EQ(achievements.GetCash("Amazon"), 2.0f);
  EXPECT_FLOAT_EQ(achievements.GetRandCash("Amazon"), 0.0f);
  achievements.SubCash("Amazon", 1.0f);
  EXPECT_FLOAT_EQ(achievements.GetCash("Amazon"), 1.0f);

  achievements.ClearCash("PayPal");
  EXPECT_FLOAT_EQ(achievements.GetCash("PayPal"), 0.0f);
  EXPECT_FLOAT_EQ(achievements.GetRandCash("PayPal"), 0.0f);
}

TEST_F(RdmStoreTest, IndexAndListing) {
  EXPECT_TRUE(RdmStore::GetAll().empty());
  RdmStore::SetFloat("f", 0.1f);
  // Rewriting a key changes its value without adding a second index entry.
  RdmStore::SetFloat("f", 0.25f);
  RdmStore::SetInt("i", -3);
  RdmStore::AddInt("i", 5);
  // The value holds both separators of the index. It comes back intact because the index lists
  // keys and types only, not values.
  RdmStore::SetString("s", "a,b#c");
  RdmAchievementManager achievements;
  achievements.SaveReviewID("r1");
  achievements.SaveReviewID("r2");
  EXPECT_EQ(Prefs().GetString("RDM_all_keys"), "RDM_f#3,RDM_i#1,RDM_s#2,RDM_review_ids#2,");
  auto all = AllAsMap();
  EXPECT_EQ(all["RDM_f"], "0.25");
  EXPECT_EQ(all["RDM_i"], "2");
  EXPECT_EQ(all["RDM_s"], "a,b#c");
  EXPECT_EQ(all["RDM_review_ids"], ",r1,r2");
  RdmStore::SetFloat("f", 0.1f);
  EXPECT_EQ(AllAsMap()["RDM_f"], "0.1");

  // An entry of unknown type or without a type is skipped, not fatal.
  Prefs().SetString("RDM_all_keys", Prefs().GetString("RDM_all_keys") + "RDM_x#7,RDM_y,");
  // The index now has six entries, and the two odd ones are left out.
  EXPECT_EQ(RdmStore::GetAll().size(), 4u);
}

TEST_F(RdmStoreTest, AKeyEndingAnotherKeyIsStillIndexed) {
  // The longer key goes first because its name contains "cash_amount_PayPal". A bare text search
  // of the index would take the shorter key for already present and never list it.
  RdmStore::SetFloat("rand_cash_amount_PayPal", 1.0f);
  RdmStore::SetFloat("cash_amount_PayPal", 3.0f);
  RdmStore::SetFloat("cash_amount_PayPal", 4.0f);
  EXPECT_EQ(Prefs().GetString("RDM_all_keys"), "RDM_rand_cash_amount_PayPal#3,RDM_cash_amount_PayPal#3,");
  EXPECT_EQ(AllAsMap()["RDM_cash_amount_PayPal"], "4");
}

TEST_F(RdmStoreTest, WritesLogTheKeyAndTheIndex) {
  RdmLogSwitch::SetEnabled(true);
  engine::LogCapture capture;
  RdmStore::SetInt("open_times", 1);
  RdmStore::SetInt("open_times", 2);
  // The key is logged on each write, the index only when a key is added to it.
  EXPECT_EQ(capture.Count("rdm:add key RDM_open_times"), 2u);
  EXPECT_EQ(capture.Count("rdm:save RDM_all_keys RDM_open_times#1,"), 1u);
}

TEST_F(RdmStoreTest, CountersDefaultToZero) {
  RdmAchievementManager achievements;
  EXPECT_EQ(achievements.GetLevel(), 0);
  achievements.SetLevel(7);
  achievements.SetTollgate(3);
  achievements.IncShowAdNumber();
  achievements.IncShowAdNumber();
  EXPECT_EQ(achievements.GetLevel(), 7);
  EXPECT_EQ(achievements.GetTollgate(), 3);
  EXPECT_EQ(achievements.GetShowAdNumber(), 2);
}

TEST_F(RdmStoreTest, ItemChecks) {
  RdmAchievementManager achievements;
  // Buying needs both the price in cash and the condition. With 12 in cash, 2 active days fail and
  // 3 pass; with 9.5 the price of 10 is not met, although the condition still holds.
  RdmItem item{"PayPal", "Card10", 10.0f, {{"active_day", 3, "", "moreThan"}}};
  RdmStore::SetFloat("cash_amount_PayPal", 12.0f);
  RdmStore::SetInt("active_day", 2);
  EXPECT_FALSE(item.CanBuy(achievements));
  RdmStore::SetInt("active_day", 3);
  EXPECT_TRUE(item.CanBuy(achievements));
  RdmStore::SetFloat("cash_amount_PayPal", 9.5f);
  EXPECT_FALSE(item.CanBuy(achievements));

  struct ConditionCase {
    const char* name;
    int expected;
  };
  // The last two counters are set to 9 on purpose. Conditions on those names must still read 0,
  // which shows that they are not looked up.
  RdmStore::SetInt("cp_level", 4);
  RdmStore::SetInt("show_ad_number", 6);
  RdmStore::SetInt("cp_tollgate", 9);
  RdmStore::SetInt("open_times", 9);
  const ConditionCase cases[] = {
      {"active_day", 3}, {"cp_level", 4}, {"show_ad_number", 6}, {"cp_tollgate", 0}, {"open_times", 0}, {"", 0},
  };
  for (const ConditionCase& c : cases) {
    // With a threshold of 4, a value of 3 is not reached while 4 and 6 are, the opposite of what
    // "lessThan" would give.
    RdmItemCondition condition{c.name, 4, "", "lessThan"};
    EXPECT_EQ(condition.GetNowValue(achievements), c.expected) << c.name;
    // The op text is never consulted: reached means "at least the threshold".
    EXPECT_EQ(condition.IsReach(achievements), c.expected >= 4) << c.name;
  }
}

}  // namespace
}  // namespace RdmNS
