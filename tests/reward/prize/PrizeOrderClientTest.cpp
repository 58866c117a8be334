// The game's prize order against the real redeem service on loopback: the order id the service
// answers, one order for a resend, the address exactly as typed, nothing of it in the log, and
// a failure (nothing recorded) while the service is down.

#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "platform/network/NetworkStatus.h"
#include "reward/prize/PrizeOrderClient.h"
#include "sdk/rdm/RdmSdk.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/server/support/ServiceProcess.h"

namespace reward {
namespace {

namespace fs = std::filesystem;
// Given to both the service process and the client's settings; they must match for either side to
// read the other's messages.
constexpr const char* kKey = "PrizeTestKey0001";

// Send fills one of the two, depending on which callback ran. Both stay empty if neither ran
// before the step limit.
struct Outcome {
  std::optional<std::string> orderId;
  std::optional<std::string> failure;
};

class PrizeOrderClientTest : public ::testing::Test {
 protected:
  // The order matters: the key is put in the environment before the service starts, because a
  // child process inherits it at launch, and the client's settings come after, because port 0
  // leaves the real address unknown until the service is listening.
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's database
    // and preferences.
    dir = fs::temp_directory_path() / ("prize-order-" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    setenv("REDEEM_AES_KEY", kKey, 1);
    db = "sqlite:" + (dir / "redeem.db").string();
    service = std::make_unique<server::test::ServiceProcess>(
        REDEEM_SERVER_EXE, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", db});
    RdmNS::RdmSdk::SetSettings({service->Url(), kKey});
    // Forced so that the result doesn't depend on the network state of the machine running the
    // test.
    platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
    prefs = std::make_unique<engine::Prefs>(dir / "data" / "prefs.sqlite");
    engine::Prefs::SetShared(prefs.get());
    auto opened = engine::DataFolder::Open(dir / "data");
    ASSERT_TRUE(opened) << opened.error();
    folder.emplace(std::move(opened).value());
    engine::DataFolder::SetShared(&*folder);
    sdk = driver.engine.CreateGameObject("RdmSdk")->AddComponent<RdmNS::RdmSdk>();
    sdk->initInfo.gameId = "trickpuzzle";
    sdk->initInfo.packageName = "com.example.trickpuzzle";
    sdk->initInfo.deviceId = "device-7";
    sdk->initInfo.idfa = "idfa-7";
  }
  // The SDK object is destroyed while the shared preferences and data folder are still set. The
  // service, whose database lies in the directory, is ended before that directory is removed.
  void TearDown() override {
    driver.engine.Destroy(&sdk->GetGameObject());
    driver.StepFrame();
    platform::NetworkStatus::Force(std::nullopt);
    RdmNS::RdmSdk::ReloadSettings();
    engine::Prefs::SetShared(nullptr);
    engine::DataFolder::SetShared(nullptr);
    service.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Turns the callback interface into a plain return value by stepping the engine until one
  // callback has run. The callbacks write to this function's locals, so they have to run before it
  // returns.
  Outcome Send(const PrizeOrder& order) {
    Outcome out;
    bool done = false;
    PrizeOrderClient::Send(
        order,
        [&](const std::string& id) {
          out.orderId = id;
          done = true;
        },
        [&](int64_t, const std::string& message) {
          out.failure = message;
          done = true;
        });
    // The answer comes from another process, so the number of frames it takes isn't fixed; the
    // high limit only stops a hang.
    EXPECT_TRUE(driver.StepUntil([&] { return done; }, 2000000));
    return out;
  }

  // Quotes, an apostrophe, an emoji, Arabic and Japanese text must all survive JSON escaping,
  // encryption and storage unchanged. The currency is left at the default of PrizeConfig, which
  // the stored order shows as iPhone12.
  static PrizeOrder Order() {
    PrizeConfig prize;
    prize.itemId = 4;
    prize.prizeName = "Phone";
    PrizeOrder order = PrizeOrder::For(prize);
    order.balance = 30;
    order.name = "Dana \"DJ\" O'Neil";
    order.phoneNumber = "+44 20 7946 0000";
    order.email = "dana@example.com";
    order.addressLine1 = "12 Harbour Road 🏠";
    order.addressLine2 = "شقة ٤";
    order.city = "東京";
    return order;
  }

  fs::path dir;
  std::string db;
  std::unique_ptr<server::test::ServiceProcess> service;
  std::unique_ptr<engine::Prefs> prefs;
  std::optional<engine::DataFolder> folder;
  // Declared after the preferences and the data folder, so the engine is destroyed before either
  // of them.
  engine::TestDriver driver;
  engine::LogCapture capture;
  RdmNS::RdmSdk* sdk = nullptr;
};

TEST_F(PrizeOrderClientTest, TheServiceRecordsTheOrderOnceAndItsIdIsReported) {
  const PrizeOrder order = Order();
  Outcome first = Send(order);
  ASSERT_TRUE(first.orderId) << first.failure.value_or("");
  // The same order object goes out again, as a resend would, and must bring back the first id
  // instead of creating a second order.
  Outcome again = Send(order);
  ASSERT_TRUE(again.orderId) << again.failure.value_or("");
  EXPECT_EQ(*again.orderId, *first.orderId);

  // Reads the service's database file directly, so the checks see what was stored and not just
  // what was answered. The limit of 10 leaves room for a duplicate to show up.
  server::redeem::SubmissionStore store(db, 1);
  auto orders = store.ListPrizeOrders(10);
  ASSERT_EQ(orders.size(), 1u);
  const auto& kept = orders[0];
  EXPECT_EQ(kept.orderId, *first.orderId);
  EXPECT_EQ(kept.request.prizeId, 4);
  EXPECT_EQ(kept.request.currency, "iPhone12");
  EXPECT_DOUBLE_EQ(kept.request.balance, 30);
  EXPECT_EQ(kept.request.gameId, "trickpuzzle");
  EXPECT_EQ(kept.request.deviceId, "device-7");
  EXPECT_EQ(kept.request.name, order.name);
  EXPECT_EQ(kept.request.phoneNumber, order.phoneNumber);
  EXPECT_EQ(kept.request.email, order.email);
  EXPECT_EQ(kept.request.addressLine1, order.addressLine1);
  EXPECT_EQ(kept.request.addressLine2, order.addressLine2);
  EXPECT_EQ(kept.request.city, order.city);

  // The log may name the prize and the order id, which are enough to trace an order, but not the
  // personal fields checked below.
  EXPECT_TRUE(capture.Contains("prize 4 is order " + *first.orderId));
  for (const std::string& personal :
       {order.name, order.phoneNumber, order.email, order.addressLine1, order.city})
    EXPECT_FALSE(capture.Contains(personal)) << personal;
}

TEST_F(PrizeOrderClientTest, WithTheServiceDownTheOrderFailsAndNothingIsRecorded) {
  // The client still holds the old address, so its request finds nobody listening. The count is
  // then taken from the database file itself.
  ASSERT_EQ(service->Stop(), 0);
  Outcome out = Send(Order());
  EXPECT_FALSE(out.orderId);
  EXPECT_TRUE(out.failure);
  EXPECT_EQ(server::redeem::SubmissionStore(db, 1).CountPrizeOrders(), 0);
}

// Success needs isSuccess to be the boolean true and orderId to be a non-empty string: the text
// "true" and the number 17 both fail.
TEST(PrizeOrderAnswer, OnlyAnAnswerWithAnOrderIdIsASuccess) {
  struct Case {
    std::optional<std::string> plain;
    std::optional<std::string> orderId;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"isSuccess":true,"data":{"orderId":"1766650000000001","timestamp":1}})", "1766650000000001"},
           {R"({"isSuccess":false,"msg":"closed"})", std::nullopt},
           {R"({"isSuccess":true,"data":{"orderId":""}})", std::nullopt},
           {R"({"isSuccess":true,"data":{"orderId":17}})", std::nullopt},
           {R"({"isSuccess":true})", std::nullopt},
           {R"({"isSuccess":"true","data":{"orderId":"1"}})", std::nullopt},
           {std::nullopt, std::nullopt},  // not a message under the key
       }) {
    SCOPED_TRACE(c.plain.value_or("(nothing)"));
    std::string error;
    EXPECT_EQ(PrizeOrderClient::ReadAnswer(c.plain, error), c.orderId);
    // The error text is empty exactly when an id is returned, so a caller is never left with a
    // failure that has no reason.
    EXPECT_EQ(error.empty(), c.orderId.has_value()) << error;
  }
}

}  // namespace
}  // namespace reward
