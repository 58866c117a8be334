/*
 * Gives the reward tests a fixture that replaces the process-wide parts with test ones and puts
 * them back afterwards. SetUp installs the stores, settings, transport and clock before any
 * manager exists. Open then creates the managers if needed, answers attribution and steps frames
 * until the mode is open. A test that wants another configuration calls ServeConfig before Open,
 * and one that wants a restart calls NewRun and then Open again. FakeCoinLayer is separate, and a
 * test sets it itself when it needs to control the coins.
 */
#pragma once
// The reward bridge against the real reward-rules SDK: a memory preference store, a temporary
// data folder, a fake transport that answers the configuration request with an encrypted
// document of the test's choosing, and the bridge and currency managers in the scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/crypto/WireCipher.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "platform/notifications/AndroidNotificationSender.h"
#include "platform/notifications/LocalNotificationService.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "sdk/orvel/AttributionHelper.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmTransport.h"
#include "tests/sdk/rdm/FakeTransport.h"

namespace reward::test {

// The served answer is encrypted with this key and the SDK is set up with it, so both sides must
// use the same constant.
inline constexpr const char* kKey = "k3yForTests00001";

// Three currencies; every cash rule pays exactly 1 (PayPal, Amazon) or 2 (iPhone12). The pop
// rules' keys are spelled the way the SDK must be asked, plus two near misses ("freePP",
// "FlyAM") that no event name matches.
inline nlohmann::json DefaultConfig(const std::string& firstPayPalValue = "1000") {
  auto rule = [](const char* event, const char* pick) {
    return nlohmann::json{{"name", "event_with_rate"}, {"pick_condition", pick}, {"param", "100"}, {"event", event}};
  };
  // Only the first item's value varies; the second is fixed at 2000. Both items have no
  // conditions.
  auto currency = [](const char* name, const char* isFloat, const std::string& itemValue, nlohmann::json rules,
                     const char* cash) {
    return nlohmann::json{{"currency", name},
                          {"is_float", isFloat},
                          {"item_configs",
                           {{{"item_name", "Card1"}, {"value", itemValue}, {"item_conditions", nlohmann::json::array()}},
                            {{"item_name", "Card2"}, {"value", "2000"}, {"item_conditions", nlohmann::json::array()}}}},
                          {"pop_rules", std::move(rules)},
                          {"cash_rule", {{"name", "cost_total"}, {"params", {{{"param", cash}}}}}}};
  };
  return {{"isSuccess", true},
          {"data",
           {{"mulit_currency",
             {currency("PayPal", "1", firstPayPalValue,
                       nlohmann::json::array({rule("PassPP", "direct"), rule("freePP", "direct"), rule("SignPP", "nopop")}), "0,1,1"),
              currency("Amazon", "1", "5", nlohmann::json::array({rule("Level2AM", "double"), rule("FlyAM", "direct")}), "0,1,1"),
              currency("iPhone12", "0", "30", nlohmann::json::array({rule("iP1", "nopop")}), "0,2,2")}}}}};
}

// Stands in for the coin-fly layer: keeps each flight until the test lands its coins.
class FakeCoinLayer : public CurrencyCoinLayer {
 public:
  // The config is a copy and stays valid after the call, while target is only borrowed from the
  // scene.
  struct Flight {
    CurrencyConfig config;
    float amount = 0.0f;
    engine::Transform* target = nullptr;
    std::function<void()> onComplete;
  };
  std::vector<Flight> flights;
  int rising = 0;

  void ShowCoins(const CurrencyConfig& config, engine::Vector2, engine::Transform* target, float amount, int,
                 std::function<void()> onComplete, float) override {
    // The callback is stored and not run, so the display balance stays behind until the test lands
    // the coins.
    flights.push_back({config, amount, target, std::move(onComplete)});
  }
  void ShowRisingCollectTween(const CurrencyConfig&, engine::Vector2, const std::string&, float,
                              engine::Color) override {
    // The rising form passes no callback, so there is nothing to hold back and a count is enough.
    ++rising;
  }
  void SetCoinReceivedListener(CoinReceived listener) override { received = std::move(listener); }
  // Lands coin `index` of 20 of the last flight; coin 0 is the last to arrive.
  void Land(int index) {
    // Needs at least one flight and a listener already set. A flight of 1.0 gives 0.05 per coin.
    // The completion runs after the last share has been received, so its sync has the final word.
    const Flight& f = flights.back();
    received(f.config, f.amount / 20.0f);
    if (index == 0 && f.onComplete) f.onComplete();
  }
  CoinReceived received;
};

class RewardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The time zone is fixed so that local times come out the same on any machine.
    setenv("TZ", "UTC0", 1);
    tzset();
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one program.
    _dir = std::filesystem::temp_directory_path() /
           ("reward_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(_dir);
    _prefs = std::make_unique<engine::Prefs>(_dir / "prefs.db");
    engine::Prefs::SetShared(_prefs.get());
    auto folder = engine::DataFolder::Open(_dir / "data");
    ASSERT_TRUE(folder) << folder.error();
    _folder.emplace(std::move(folder).value());
    engine::DataFolder::SetShared(&*_folder);
    RdmNS::RdmSdk::SetSettings({"http://127.0.0.1:9", kKey});
    transport = std::make_shared<RdmNS::test::FakeTransport>(driver.engine);
    RdmNS::RdmTransport::SetOverride(transport);
    platform::LocalClock::SetSource([] { return platform::LocalDateTime{2026, 3, 3, 22, 0, 0}; });
    // This needs the transport created above, because it sets the transport's responder.
    ServeConfig(DefaultConfig());
    if (getenv("TP_RDM_DEBUG")) RdmNS::RdmLogSwitch::SetEnabled(true);
  }

  // The stores are declared after driver and so are destroyed before it. The shared pointers are
  // cleared here, so that nothing still in the scene can reach a store that is gone. The other
  // lines undo settings that belong to the process and would leak into the next test.
  void TearDown() override {
    CurrencyCollectManager::SetCoinLayer(nullptr);
    RdmNS::RdmLogSwitch::SetSource(nullptr);
    RdmNS::RdmLogSwitch::SetEnabled(false);
    OrvelNS::RdmSdkAdvertisement::watchedVideoCounter = nullptr;
    OrvelNS::RdmSdkAdvertisement::RewardAction = nullptr;
    OrvelNS::OrvelBase::debug = false;
    RdmSdkManager::ResetForTests();
    RdmSdkManager::GetHooks() = {};
    CurrencyManager::ResetDisplayState();
    platform::AndroidNotificationSender::ResetForTests();
    platform::LocalNotificationService::ResetForTests();
    platform::LocalClock::SetSource(nullptr);
    RdmNS::RdmTransport::SetOverride(nullptr);
    RdmNS::RdmSdk::ReloadSettings();
    engine::DataFolder::SetShared(nullptr);
    engine::Prefs::SetShared(nullptr);
  }

  ~RewardFixture() override {
    // A failed cleanup is ignored, since throwing from a destructor would end the whole test
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  void ServeConfig(const nlohmann::json& config) {
    // The document is parsed before it is served, so a mistake in a test's configuration shows up
    // here and not later as a mode that never opens.
    ASSERT_TRUE(RdmNS::RdmConfig::Parse(config.dump())) << config.dump();
    std::string answer = engine::crypto::EncryptToBase64(config.dump(), kKey).bytes;
    // The answer is captured by value because the responder outlives this call. Any other address
    // is refused, so an unexpected request cannot succeed unnoticed.
    transport->responder = [answer](const RdmNS::test::SentRequest& r) -> std::optional<engine::HttpResult> {
      if (r.url.ends_with("/mulitConfigV2")) return RdmNS::test::Answer200(answer);
      // In milliseconds since 1970 this is the same moment as the local clock set in SetUp, so
      // server time and device time agree.
      if (r.url.ends_with("/timestamp")) return RdmNS::test::Answer200("{\"timestamp\":1772575200000}");
      return RdmNS::test::Refused();
    };
  }

  // The SDK object, the two currency managers and the bridge, as the start scene holds them.
  void CreateManagers() {
    driver.engine.CreateGameObject("RdmSdk")->AddComponent<RdmNS::RdmSdk>();
    // Created inactive, so that the records are filled in before the manager wakes and reads them.
    engine::GameObject* go = driver.engine.CreateGameObject("CurrencyManager", nullptr,
                                                            engine::TransformKind::Plain, false);
    auto* cm = go->AddComponent<CurrencyManager>();
    cm->currencyConfigs = {{ui::CurrencyName::PayPal, "", RedeemTaskType::Task},
                           {ui::CurrencyName::Amazon, "", RedeemTaskType::CountDownTask},
                           {ui::CurrencyName::iPhone12, "", RedeemTaskType::Task}};
    go->SetActive(true);
    driver.engine.CreateGameObject("CurrencyCollectManager")->AddComponent<CurrencyCollectManager>();
    bridge = driver.engine.CreateGameObject("RdmSdkManager")->AddComponent<RdmSdkManager>();
  }

  // Attribution answers; the SDK loads the served configuration and opens.
  void Open(const std::string& network = "organic") {
    // Managers made earlier by the test are kept. An ASSERT that fails in this helper leaves only
    // the helper, and the test itself goes on.
    if (!bridge) CreateManagers();
    OrvelNS::AttributionInfo info;
    info.network = network;
    bridge->GetAttribution(info);
    ASSERT_TRUE(driver.StepUntil([] { return RdmSdkManager::IsFxOpen(); }, 30));
  }

  // A new process on the same device: the SDK and the bridge go, the stores stay.
  void NewRun() {
    // Both scenes are searched, because an object may have been moved to the persistent one.
    // Destroy is deferred, so a frame is stepped before the static state is reset; otherwise the
    // old objects would still be there.
    for (const char* name : {"RdmSdk", "RdmSdkManager", "CurrencyManager", "CurrencyCollectManager"})
      for (auto* scene : {&driver.engine.ActiveScene(), &driver.engine.PersistentScene()})
        for (const auto& root : scene->Roots())
          if (root->Name() == name) driver.engine.Destroy(root.get());
    driver.StepFrame();
    // The old bridge is destroyed by now, and the null makes the next Open build new managers.
    bridge = nullptr;
    RdmSdkManager::ResetForTests();
    CurrencyManager::ResetDisplayState();
    platform::AndroidNotificationSender::ResetForTests();
    platform::LocalNotificationService::ResetForTests();
  }

  engine::TestDriver driver;
  // Captures for the whole test, across NewRun as well, so message counts add up over several
  // runs.
  engine::LogCapture capture;
  std::shared_ptr<RdmNS::test::FakeTransport> transport;
  // Owned by the scene; null until managers exist and again after NewRun.
  RdmSdkManager* bridge = nullptr;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<engine::Prefs> _prefs;
  std::optional<engine::DataFolder> _folder;
};

}  // namespace reward::test
