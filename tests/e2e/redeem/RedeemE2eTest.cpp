// The real SDK in a headless engine against the real redeem-server: opening and closing the
// reward mode, the configuration cache when the service is down, and submissions end to end on
// SQLite and PostgreSQL.

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "sdk/rdm/RdmApi.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/e2e/support/Services.h"
#include "tests/server/redeem/RedeemTestSupport.h"
#include "tests/server/support/PgCluster.h"

namespace server::redeem::test {
namespace {

using namespace RdmNS;

// One app run: its own engine, preference store and data folder (kept across runs by the
// fixture, as on a device), the SDK object and the two open callbacks.
class AppRun {
 public:
  // The order matters. The preference store and data folder are made shared and the settings
  // reloaded from the environment before the SDK component is created, so it starts on this run's
  // values. `device` belongs to the caller, and a second run on the same one acts as a restart.
  AppRun(const TempDir& device, const std::string& baseUrl) {
    _prefs = std::make_unique<engine::Prefs>(device / "prefs.db");
    engine::Prefs::SetShared(_prefs.get());
    auto folder = engine::DataFolder::Open(device / "data");
    // Thrown as an exception because fatal test assertions cannot be used in a constructor.
    if (!folder) throw std::runtime_error("data folder");
    _folder = std::make_unique<engine::DataFolder>(std::move(folder).value());
    engine::DataFolder::SetShared(_folder.get());
    setenv(RdmSettings::kBaseUrlVariable, baseUrl.c_str(), 1);
    setenv(RdmSettings::kAesKeyVariable, kTestKey, 1);
    RdmSdk::ReloadSettings();
    _driver = std::make_unique<engine::TestDriver>();
    _driver->engine.CreateGameObject("RdmSdk")->AddComponent<RdmSdk>();
  }
  // Takes the constructor's steps back. The shared pointers are cleared here because the objects
  // behind them are destroyed right after this body, and reloading without the variables keeps
  // this run's address and key out of the next one.
  ~AppRun() {
    _driver.reset();  // the SDK goes first, while its store and folder are still there
    engine::DataFolder::SetShared(nullptr);
    engine::Prefs::SetShared(nullptr);
    unsetenv(RdmSettings::kBaseUrlVariable);
    unsetenv(RdmSettings::kAesKeyVariable);
    RdmSdk::ReloadSettings();
  }

  // Real sockets need real time; game time is stepped in whole frames beside it, so the SDK's
  // ten-second retry waits pass quickly.
  template <class F>
  bool StepUntil(F&& done, int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      _driver->StepFrames(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is asked again and not remembered, so `done` can run once more after it was
    // true and should have no side effects.
    return done();
  }

  // Returns once the mode is open or closed, or after 60 real seconds with whatever status the SDK
  // has then, so callers compare the result. The callbacks capture this object, which stays valid
  // for them because the destructor removes the SDK first.
  RdmStatus Init(const std::string& gameId = "trickpuzzle", const std::string& channel = "organic") {
    RdmApi::Init(
        InitInfo(gameId, "idfa-1", "1.0", "device-e2e", "com.example.trickpuzzle", channel),
        [this](const auto&) { ++opened; }, [this](const std::string& msg) { failures.push_back(msg); });
    StepUntil(
        [] {
          return RdmApi::GetRdmStatus() == RdmStatus::RDM_OPEN ||
                 RdmApi::GetRdmStatus() == RdmStatus::RDM_CLOSE;
        },
        60);
    return RdmApi::GetRdmStatus();
  }

  // Gives the raw text, so tests can compare it byte for byte with the rule document that was
  // served; no value means the file could not be read.
  std::optional<std::string> CachedConfig() const {
    auto text = _folder->ReadText("rdm_config.dat");
    if (!text) return std::nullopt;
    return text.value();
  }

  // Counts calls rather than noting one, so opening twice would be seen.
  int opened = 0;
  std::vector<std::string> failures;

 private:
  std::unique_ptr<engine::Prefs> _prefs;
  std::unique_ptr<engine::DataFolder> _folder;
  // Declared last, so it would be destroyed before the store and the folder even without the
  // explicit reset.
  std::unique_ptr<engine::TestDriver> _driver;
};

// A first run on an empty device: the mode opens once, the shipped currencies are known and the
// served document is in the cache.
TEST(RedeemE2e, DefaultRulesOpenTheMode) {
  TempDir device;
  e2e::Services services(kTestKey);
  AppRun run(device, services.StartRedeem().Url());
  ASSERT_EQ(run.Init(), RdmStatus::RDM_OPEN);
  EXPECT_EQ(run.opened, 1);
  EXPECT_EQ(RdmApi::GetAllCurrency(), (std::vector<std::string>{"PayPal", "Amazon", "iPhone12"}));
  // FreePP passes its rate gate of 100 every time, directly.
  CanShowResult result = RdmApi::ShowCollectWithEvent("PayPal", "FreePP");
  EXPECT_TRUE(result.canShow) << result.reason;
  EXPECT_EQ(result.pickCondition, PickCondition::direct);
  EXPECT_EQ(run.CachedConfig(), ReadFile(ShippedRules() + "/default.json"));
}

// A closing document is a valid answer, not a lost connection. The failure callback reports it
// once, and the document is cached like an open one.
TEST(RedeemE2e, ClosedDocumentClosesTheModeAndIsCached) {
  TempDir device;
  e2e::Services services(kTestKey);
  AppRun run(device, services.StartRedeem({.rules = ShippedRules() + "/closed"}).Url());
  ASSERT_EQ(run.Init(), RdmStatus::RDM_CLOSE);
  EXPECT_EQ(run.opened, 0);
  EXPECT_EQ(run.failures, std::vector<std::string>{"did not pass the rule"});
  EXPECT_EQ(run.CachedConfig(), ReadFile(ShippedRules() + "/closed/default.json"));
}

TEST(RedeemE2e, ServiceDownOpensFromTheCacheAfterTheFirstFailedTry) {
  TempDir device;
  e2e::Services services(kTestKey);
  std::string deadUrl;
  {
    // The block ends the first run before the second one begins, because both would set the same
    // shared store, folder and environment variables.
    AppRun first(device, services.StartRedeem().Url());
    ASSERT_EQ(first.Init(), RdmStatus::RDM_OPEN);
    // Read while the service is still up; the second run is then pointed at an address where it no
    // longer answers.
    deadUrl = services.Redeem().Url();
    ASSERT_EQ(services.StopRedeem(), 0);
  }
  AppRun second(device, deadUrl);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(second.Init(), RdmStatus::RDM_OPEN);
  EXPECT_EQ(second.opened, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));  // no retry wait
  EXPECT_EQ(RdmApi::GetAllCurrency()->size(), 3u);
}

// The test parameter: it selects the service's database, while the client side stays the same.
enum class Backend { Sqlite, Postgres };

class RedeemE2eSubmit : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // SQLite in the services' folder unless PostgreSQL is asked for.
    std::string db =
        GetParam() == Backend::Postgres ? server::test::PgCluster::Shared().CreateDatabase() : "";
    // The service must be up before the run is built, since AppRun takes its address.
    run = std::make_unique<AppRun>(device, services.StartRedeem({.db = db}).Url());
    ASSERT_EQ(run->Init(), RdmStatus::RDM_OPEN);
  }
  // Ends the client while the service and the device folder still exist.
  void TearDown() override { run.reset(); }

  TempDir device;
  e2e::Services services{kTestKey};
  std::unique_ptr<AppRun> run;
};

// Checks one accepted submission from three sides: the debited balance, the id the SDK keeps and
// the service's own record.
TEST_P(RedeemE2eSubmit, AcceptedDebitsTheBalanceAndKeepsTheReviewId) {
  RdmApi::AddCashWithType(CoinRuleType::Rand, "PayPal", 12.5f);
  std::string reviewId;
  int32_t timestamp = 0;
  RdmApi::SendReviewWithAllAmount(
      "player@example.com", "player@example.com", "PayPal",
      [&](const std::string& id, int32_t ts) { reviewId = id, timestamp = ts; },
      [&](int64_t code, const std::string& msg) { ADD_FAILURE() << code << " " << msg; });
  ASSERT_TRUE(run->StepUntil([&] { return !reviewId.empty(); }));
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 0.0f);
  EXPECT_GT(timestamp, 1700000000);
  // The key under which the id is kept is not assumed; a stored value that contains the id is
  // enough.
  bool stored = false;
  for (const auto& [key, value] : RdmSdk::GetInstance()->achievementManager->GetAllAchievement()) {
    stored |= value.find(reviewId) != std::string::npos;
  }
  EXPECT_TRUE(stored) << "review id " << reviewId << " not kept by the SDK";

  auto records = services.Submissions("pending");
  // Exactly one record, so a submission sent twice would fail here.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].reviewId, reviewId);
  EXPECT_EQ(records[0].itemName, "AllAmount");
  EXPECT_DOUBLE_EQ(records[0].amount, 12.5);
  EXPECT_EQ(records[0].deviceId, "device-e2e");
}

// An invalid address is refused by the service, so the 3.0 must remain in the balance, and the
// refusal is still kept as a declined record.
TEST_P(RedeemE2eSubmit, DeclinedCallsTheFailureWithTheReason) {
  RdmApi::AddCashWithType(CoinRuleType::Rand, "PayPal", 3.0f);
  // An empty optional tells a callback that has not come yet from one that came with any code or
  // text.
  std::optional<std::pair<int64_t, std::string>> failure;
  RdmApi::SendReviewWithAllAmount(
      "not-an-address", "player@example.com", "PayPal",
      [&](const std::string& id, int32_t) { ADD_FAILURE() << "accepted " << id; },
      [&](int64_t code, const std::string& msg) { failure.emplace(code, msg); });
  ASSERT_TRUE(run->StepUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(failure->first, -1);
  EXPECT_EQ(failure->second, "review is not pass right now." + std::string(kDeclineEmail));
  EXPECT_FLOAT_EQ(RdmApi::GetCash("PayPal"), 3.0f);
  auto records = services.Submissions("declined");
  ASSERT_EQ(records.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, RedeemE2eSubmit, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) {
                           // Gives the cases readable names in place of 0 and 1. Test names may
                           // hold only letters, digits and underscores.
                           return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace server::redeem::test
