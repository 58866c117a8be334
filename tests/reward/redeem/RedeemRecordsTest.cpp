// The stored accounts and address, white space, the game clock's text, and the example rows.

#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TestDriver.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/redeem/MockRedeemedCustomerManager.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RdmTimeManager.h"
#include "tests/sdk/rdm/RdmTestSupport.h"

namespace reward {
namespace {

// Builds the redeem manager only when a test first asks for it, so a test can fill the preferences
// before the first load runs.
class RedeemRecordsTest : public RdmNS::test::RdmStoreFixture {
 protected:
  // Later calls return the same manager, so its in-memory accounts and address carry over from one
  // case of a test to the next.
  RdmRedeemManager& Manager() {
    if (!_manager) {
      // The object is created inactive and switched on after the configs are set, so the currency
      // manager already has its three currencies when it wakes. The redeem manager comes after it
      // because the account list is completed from those currencies.
      engine::GameObject* go =
          d.engine.CreateGameObject("Currencies", nullptr, engine::TransformKind::Plain, false);
      auto* currencies = go->AddComponent<CurrencyManager>();
      currencies->currencyConfigs = {{ui::CurrencyName::PayPal, "", RedeemTaskType::Task},
                                     {ui::CurrencyName::Amazon, "", RedeemTaskType::Task},
                                     {ui::CurrencyName::iPhone12, "", RedeemTaskType::Task}};
      go->SetActive(true);
      _manager = d.engine.CreateGameObject("Redeem")->AddComponent<RdmRedeemManager>();
      d.StepFrame();  // Start loads
    }
    return *_manager;
  }
  engine::TestDriver d;
  engine::LogCapture log;

 private:
  RdmRedeemManager* _manager = nullptr;
};

// Loading also writes back: the test compares the preferences after the load, not just the values
// in memory. Bad or partial text must therefore be replaced in storage by a full list with one
// entry for each configured currency.
TEST_F(RedeemRecordsTest, StoredRecordsOnLoad) {
  struct Case {
    const char* what;
    std::optional<std::string> accounts, address;  // stored before the start
    std::string wantAccounts, wantAddress;
    size_t warnings;
  };
  const std::string emptyAddress =
      R"({"name":null,"phoneNumber":null,"email":null,"addressLine1":null,"addressLine2":null,"city":null})";
  const std::string three =
      R"([{"currencyName":0,"account":"","email":""},{"currencyName":1,"account":"","email":""},{"currencyName":2,"account":"","email":""}])";
  // In the last row, currency 7 and the bare string are dropped with one warning between them. The
  // Amazon entry stays, but its numeric email reads as empty text. PayPal and iPhone12 are then
  // appended behind it, so stored entries keep their place and missing ones follow in config
  // order.
  const Case cases[] = {
      {"first run", std::nullopt, std::nullopt, three, emptyAddress, 0},
      {"only PayPal stored", R"([{"currencyName":0,"account":"a@b.co","email":"c@d.co"}])",
       R"({"name":"N","phoneNumber":"1","email":"e","addressLine1":"l1","addressLine2":"","city":"C"})",
       R"([{"currencyName":0,"account":"a@b.co","email":"c@d.co"},{"currencyName":1,"account":"","email":""},{"currencyName":2,"account":"","email":""}])",
       R"({"name":"N","phoneNumber":"1","email":"e","addressLine1":"l1","addressLine2":"","city":"C"})", 0},
      {"not JSON", "[{\"currencyName\":0,", "{nope", three, emptyAddress, 2},
      {"wrong shapes", R"({"currencyName":0})", "[]", three, emptyAddress, 2},
      {"entries naming no currency are dropped",
       R"([{"currencyName":7},"x",{"currencyName":1,"account":"k@l.mn","email":5}])", std::nullopt,
       R"([{"currencyName":1,"account":"k@l.mn","email":""},{"currencyName":0,"account":"","email":""},{"currencyName":2,"account":"","email":""}])",
       emptyAddress, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs().DeleteAll();
    if (c.accounts) Prefs().SetString(RdmRedeemManager::AccountsJsonPrefKey, *c.accounts);
    if (c.address) Prefs().SetString(RdmRedeemManager::AddressJsonPrefKey, *c.address);
    // The log keeps growing over the cases, so each one is judged by the difference from this
    // count. It is taken before Manager(), which in the first case also runs the Start loads.
    const size_t before = log.Count("RdmRedeemManager:");
    // Called directly because the manager outlives the case and its Start has already run in the
    // first one. Values left from the previous case must be replaced, not merged.
    Manager().LoadAddressFromLocal();
    Manager().LoadAccountsFromLocal();
    EXPECT_EQ(Prefs().GetString(RdmRedeemManager::AccountsJsonPrefKey), c.wantAccounts);
    EXPECT_EQ(Prefs().GetString(RdmRedeemManager::AddressJsonPrefKey), c.wantAddress);
    EXPECT_EQ(log.Count("RdmRedeemManager:") - before, c.warnings);
    // Every configured currency must have an account after the load, including those that had no
    // stored entry.
    for (ui::CurrencyName cur :
         {ui::CurrencyName::PayPal, ui::CurrencyName::Amazon, ui::CurrencyName::iPhone12})
      EXPECT_EQ(Manager().GetAccount(cur).currencyName, cur);
  }
}

// Whatever a player can type is stored and read back exactly, and the stored text stays JSON.
TEST_F(RedeemRecordsTest, AnyTypedTextRoundTrips) {
  // The control-character text has an explicit length of 9, one more than its eight written
  // characters, so it also carries a trailing NUL. The last text looks like the end of the stored
  // list and the start of another entry, and would change the list if it were written unescaped.
  const std::string texts[] = {"",
                               "   ",
                               std::string(10000, 'x'),
                               "\xF0\x9F\x92\xB8 cash",
                               "\xD8\xAD\xD8\xB3\xD8\xA7\xD8\xA8",
                               "quo\"te\\back\\\\slash",
                               std::string("ctl\x01\x1F\n\t\x7F", 9),
                               "}],{\"currencyName\":2"};
  for (const std::string& text : texts) {
    // The added "@" makes the email differ from the account, so swapping the two fields would fail
    // the test.
    Manager().SetAccount(ui::CurrencyName::Amazon, text, text + "@");
    Manager().SetAddress(text, text, text, text, text, text);
    const std::string stored = Prefs().GetString(RdmRedeemManager::AccountsJsonPrefKey);
    // Only the first 80 characters are printed on failure, because one of the texts is 10000 long.
    ASSERT_TRUE(nlohmann::json::accept(stored)) << stored.substr(0, 80);
    ASSERT_TRUE(nlohmann::json::accept(Prefs().GetString(RdmRedeemManager::AddressJsonPrefKey)));
    // Reading back from the preferences makes the checks below see the parsed text and not the
    // values just set in memory.
    Manager().LoadAccountsFromLocal();
    Manager().LoadAddressFromLocal();
    EXPECT_EQ(Manager().GetAccount(ui::CurrencyName::Amazon).account, text);
    EXPECT_EQ(Manager().GetAccount(ui::CurrencyName::Amazon).email, text + "@");
    EXPECT_EQ(Manager().Address().city, text);
    EXPECT_EQ(Manager().Accounts().size(), 3u);
  }
}

// Both fields need visible text; one blank field is enough to make the account unfilled. White
// space around real text does no harm.
TEST(RedeemAccountTest, FilledOnlyWithTextBesidesWhiteSpace) {
  struct Case {
    std::string account, email;
    bool filled;
  };
  const Case cases[] = {
      {"a@b.co", "c@d.co", true},        {" a@b.co ", "\tc@d.co\n", true},          {"", "c@d.co", false},
      {"a@b.co", "   ", false},          {"\xC2\xA0\xE3\x80\x80", "c@d.co", false},  // no-break and
                                                                                     // ideographic spaces
      {"a@b.co", "\xE2\x80\x83", false},
  };
  for (const Case& c : cases) {
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((RedeemAccount{ui::CurrencyName::PayPal, c.account, c.email}.IsFilled()), c.filled)
        << "[" << c.account << "] [" << c.email << "]";
  }
  EXPECT_EQ(TrimWhiteSpace("\xE3\x80\x80 me@x.io\xC2\xA0"), "me@x.io");
  EXPECT_EQ(TrimWhiteSpace("\xE2\x80\x8B"), "\xE2\x80\x8B");  // a zero-width space is not white space
}

// Hours are not carried into days and no part is padded: 71 h 5 min 9 s gives "71:5:9". Each part
// is cut toward zero and keeps its sign, so -61 s gives "0:-1:-1". Exactly zero seconds does not
// yet count as timed out.
TEST(RdmTimeManagerTest, RemainingTimeText) {
  struct Case {
    long long seconds;
    const char* text;
    bool timedOut;
  };
  const Case cases[] = {{3 * 86400 - 1, "71:59:59", false},
                        {71 * 3600 + 5 * 60 + 9, "71:5:9", false},
                        {0, "0:0:0", false},
                        {-3, "0:0:-3", true},
                        {-3600, "-1:0:0", true},
                        {-61, "0:-1:-1", true}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched
    // fails.
    bool timedOut = !c.timedOut;
    EXPECT_EQ(RdmTimeManager::RemainText(c.seconds, &timedOut), c.text);
    EXPECT_EQ(timedOut, c.timedOut) << c.text;
  }
}

TEST(MockRedeemedCustomerTest, RowsAreMadeOfTheirRanges) {
  // A fixed seed makes the 2000 rows the same on each run, so a failure can be repeated.
  engine::Random::Seed(7);
  std::set<std::string> ids;
  for (int i = 0; i < 2000; ++i) {
    const MockRedeemedCustomer c = MockRedeemedCustomer::Generate();
    ASSERT_TRUE(std::regex_match(c.userId, std::regex("[1-9][0-9]{2}\\*\\*\\*[1-9][0-9]{2}"))) << c.userId;
    // Each half of the id runs from 100 to 998, the upper bound being exclusive, and this catches
    // a range that includes 999.
    EXPECT_EQ(c.userId.find("999"), std::string::npos) << c.userId;
    ASSERT_TRUE(std::regex_match(c.date, std::regex("Dec 1[0-9],2020"))) << c.date;
    EXPECT_EQ(c.amount, "1");
    // Skips the dollar sign; the amount must lie between 150 and 299, both included.
    const int share = std::stoi(c.share.substr(1));
    EXPECT_TRUE(c.share[0] == '$' && share >= 150 && share <= 299) << c.share;
    ASSERT_TRUE(std::regex_match(c.userName, std::regex("[a-z]{1,2}\\*\\*\\*[a-z]{1,2}"))) << c.userName;
    EXPECT_TRUE(std::regex_match(c.email, std::regex("[a-z*]+@example\\.(com|net|org)"))) << c.email;
    ids.insert(c.userId);
  }
  // With 899 values in each half there are over 800000 possible ids, so repeats among 2000 draws
  // are rare. The loose bound still catches a generator that is stuck or draws from far too few
  // values.
  EXPECT_GT(ids.size(), 1500u);
}

}  // namespace
}  // namespace reward
