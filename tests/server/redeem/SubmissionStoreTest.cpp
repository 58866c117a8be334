// The duplicate window of the submission store, with the time given by the test.

#include "server/redeem/SubmissionStore.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/PgCluster.h"

namespace server::redeem::test {
namespace {

SubmitRequest Request() {
  SubmitRequest r;
  r.gameId = "g";
  r.deviceId = "d";
  r.account = r.email = "player@example.com";
  r.itemName = "PayPal 100";
  r.itemCurrency = "PayPal";
  r.itemValue = 100;
  r.amount = 120;
  r.achievementJson = "{}";
  return r;
}

class SubmissionStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  std::string Url() {
    return GetParam() ? server::test::PgCluster::Shared().CreateDatabase() : "sqlite:" + (dir / "s.db");
  }
  TempDir dir;
};

TEST_P(SubmissionStoreTest, DuplicateWindowIsTenMinutesFromTheFirstCopy) {
  SubmissionStore store(Url(), 2);
  constexpr int64_t t0 = 1766450000LL * 1000000;
  constexpr int64_t window = 600LL * 1000000;
  SubmitOutcome first = store.Submit(Request(), "digest-1", t0);
  EXPECT_EQ(first.status, "pending");
  EXPECT_FALSE(first.duplicate);

  SubmitOutcome lastMoment = store.Submit(Request(), "digest-1", t0 + window - 1);
  EXPECT_TRUE(lastMoment.duplicate);
  EXPECT_EQ(lastMoment.answer, first.answer);
  EXPECT_EQ(lastMoment.submissionId, first.submissionId);
  EXPECT_EQ(store.Count(), 1);

  // Ten minutes on it is a new request; the item is still pending, so it is declined.
  SubmitOutcome later = store.Submit(Request(), "digest-1", t0 + window);
  EXPECT_FALSE(later.duplicate);
  EXPECT_EQ(later.status, "declined");
  EXPECT_NE(later.answer.find(kDeclinePending), std::string::npos);
  EXPECT_EQ(store.Count(), 2);
  // ... and its retries get that second answer.
  EXPECT_EQ(store.Submit(Request(), "digest-1", t0 + window + 5).answer, later.answer);
  EXPECT_EQ(store.Count(), 2);
}

TEST(SubmissionScreening, AccountThenEmailThenAmount) {
  SubmitRequest r = Request();
  EXPECT_EQ(ScreenSubmission(r), std::nullopt);
  r.amount = 99.5;
  EXPECT_EQ(ScreenSubmission(r), kDeclineAmount);
  r.email = "x";
  EXPECT_EQ(ScreenSubmission(r), kDeclineEmail);
  r.account = "y";
  EXPECT_EQ(ScreenSubmission(r), kDeclineAccount);
}

INSTANTIATE_TEST_SUITE_P(Backends, SubmissionStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Postgres" : "Sqlite"; });

}  // namespace
}  // namespace server::redeem::test
