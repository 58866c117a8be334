// The redemption step against the real redeem service: the reward mode opens on the service's
// shipped rules (the first iPhone12 item is worth 100 pieces), a player at exactly the target
// redeems, the service records one order and the prize is marked redeemed with the balance
// kept; with the service down the prize stays redeemable.

#include <optional>

#include "platform/network/NetworkStatus.h"
#include "reward/prize/PrizeCenterManager.h"
#include "server/redeem/SubmissionStore.h"
#include "tests/reward/currency/RewardTestSupport.h"
#include "tests/server/support/ServiceProcess.h"

namespace reward {
namespace {

// Each test gets its own service process and an empty database in a temporary directory, so the
// order counts start from zero.
class PrizeRedeemTest : public test::RewardFixture {
 protected:
  void SetUp() override {
    RewardFixture::SetUp();
    // The process id keeps test processes that run side by side out of each other's database.
    dir = std::filesystem::temp_directory_path() / ("prize-redeem-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    db = "sqlite:" + (dir / "redeem.db").string();
    // A child process takes its environment at launch, so the key must be set before the service
    // starts. The SDK gets the same key below, as both ends have to agree on it.
    setenv("REDEEM_AES_KEY", test::kKey, 1);
    // Port 0 lets the system pick a free port, which is why the SDK settings ask the service for
    // its URL instead of using a fixed one.
    service = std::make_unique<server::test::ServiceProcess>(
        REDEEM_SERVER_EXE, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", db});
    RdmNS::RdmTransport::SetOverride(nullptr);
    RdmNS::RdmSdk::SetSettings({service->Url(), test::kKey});
    // Forced so that the result does not depend on the network state of the machine; TearDown
    // lifts it again.
    platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
    CreateManagers();
    OrvelNS::AttributionInfo info;
    info.network = "organic";
    bridge->GetAttribution(info);
    ASSERT_TRUE(driver.StepUntil([] { return RdmSdkManager::IsFxOpen(); }, 2000000));
    // Created inactive and switched on only after the prize list is filled, so the manager never
    // wakes up with an empty list.
    engine::GameObject* go =
        driver.engine.CreateGameObject("PrizeCenterManager", nullptr, engine::TransformKind::Plain, false);
    manager = go->AddComponent<PrizeCenterManager>();
    PrizeConfig phone;
    phone.itemId = 1;
    phone.prizeName = "iPhone12";
    manager->prizeConfigs = {phone};
    go->SetActive(true);
  }
  void TearDown() override {
    platform::NetworkStatus::Force(std::nullopt);
    RewardFixture::TearDown();
    // The service goes before its directory, because it works on the database file in there. A
    // failed delete is swallowed through the error code and does not fail the test.
    service.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  struct Result {
    std::optional<std::string> orderId;
    std::string error;
  };
  // Turns the callback into a return value by stepping the driver until it has answered. The
  // callback writes to locals by reference, so the wait has to come before the return.
  Result Redeem() {
    PrizeOrder address;
    address.name = "Dana O'Neil";
    address.phoneNumber = "+44 20 7946 0000";
    address.email = "dana@example.com";
    address.addressLine1 = "12 Harbour Road";
    address.city = "Leeds";
    Result result;
    bool done = false;
    manager->RedeemWithOrder(manager->prizeConfigs[0], address,
                             [&](const std::optional<std::string>& id, const std::string& error) {
                               result = {id, error};
                               done = true;
                             });
    EXPECT_TRUE(driver.StepUntil([&] { return done; }, 2000000));
    return result;
  }
  static void AddPieces(float amount) {
    CurrencyManager::AddTrueCurrency(RdmNS::CanShowResult::Success(
        "iPhone12", true, RdmNS::PickCondition::direct, RdmNS::CoinRuleType::Fixed, amount));
  }

  std::filesystem::path dir;
  std::string db;
  std::unique_ptr<server::test::ServiceProcess> service;
  PrizeCenterManager* manager = nullptr;
};

TEST_F(PrizeRedeemTest, ABalanceAtTheTargetRedeemsOneOrderAndKeepsTheBalance) {
  const PrizeConfig& phone = manager->prizeConfigs[0];
  // The amounts below rest on this target: 99 pieces are one short and must be refused, and one
  // more reaches exactly 100.
  ASSERT_FLOAT_EQ(phone.TargetValue(), 100.0f);
  AddPieces(99);
  Result early = Redeem();
  EXPECT_FALSE(early.orderId);
  EXPECT_NE(early.error.find("not redeemable"), std::string::npos) << early.error;
  AddPieces(1);

  Result redeemed = Redeem();
  ASSERT_TRUE(redeemed.orderId) << redeemed.error;
  EXPECT_TRUE(manager->IsRedeemed(phone));
  EXPECT_FALSE(manager->IsRedeemable(phone));
  EXPECT_FLOAT_EQ(phone.CurrentValue(), 100.0f);
  // A redeemed prize sends nothing more.
  EXPECT_FALSE(Redeem().orderId);

  // Reads the service's own database rather than trusting the client's answer. The limit of 10
  // leaves room for surplus orders to show, so a size of 1 proves that the refused calls before
  // and after stored nothing.
  server::redeem::SubmissionStore store(db, 1);
  auto orders = store.ListPrizeOrders(10);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].orderId, *redeemed.orderId);
  EXPECT_EQ(orders[0].request.prizeId, 1);
  EXPECT_DOUBLE_EQ(orders[0].request.balance, 100);
  EXPECT_EQ(orders[0].request.addressLine1, "12 Harbour Road");
  // The order reached the service with these details, yet they must not turn up in the captured
  // output.
  EXPECT_FALSE(capture.Contains("Harbour Road"));
  EXPECT_FALSE(capture.Contains("dana@example.com"));
}

TEST_F(PrizeRedeemTest, WithTheServiceDownThePrizeStaysRedeemable) {
  AddPieces(100);
  // Stopped only now, since SetUp needs the service for the rules; what fails is the order alone.
  ASSERT_EQ(service->Stop(), 0);
  Result failed = Redeem();
  EXPECT_FALSE(failed.orderId);
  EXPECT_FALSE(failed.error.empty());
  EXPECT_FALSE(manager->IsRedeemed(manager->prizeConfigs[0]));
  EXPECT_TRUE(manager->IsRedeemable(manager->prizeConfigs[0]));
}

}  // namespace
}  // namespace reward
