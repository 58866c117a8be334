// The prize centre end to end: the real main scene, headless, against the real redeem and log
// services on ephemeral loopback ports. A player with enough pieces redeems a prize from the
// centre through the address panel; the operator's tool lists the one prize order the service
// recorded, and the result panel shows its id. With the service down the failure shows and the
// prize stays redeemable.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/network/NetworkStatus.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeCenterPanel.h"
#include "reward/prize/PrizeOrderClient.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/server/support/HttpClient.h"
#include "tests/server/support/ServiceProcess.h"
#include "tests/server/support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using server::test::RunCommand;
using server::test::ServiceProcess;

constexpr double kDt = 0.05;
const fs::path kRoot = TP_SOURCE_DIR;
const std::string kLayer = "Canvas/RewardCollectLayer/RedeemLayer/";

class PrizeE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("prize-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(dir / "assets");
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "rules");
    setenv("TP_ATTRIBUTION_DELAY", "0", 1);
    unsetenv("TP_ATTRIBUTION_MEDIA_SOURCE");
    unsetenv("TP_ATTRIBUTION_FAIL");
    setenv("TP_AD_LATENCY", "0.1", 1);
    for (const auto& entry : fs::directory_iterator(kRoot / "content" / "StreamingAssets"))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / "assets" / entry.path().filename());
    OrvelNS::OrvelBase::SetStreamingAssetsRoot((dir / "assets").string());
    aesKey = RdmNS::RdmSdk::Settings().aesKey;
    setenv("REDEEM_AES_KEY", aesKey.c_str(), 1);
    // The shipped rules: the first iPhone12 item is worth 100 pieces.
    fs::copy_file(kRoot / "server" / "redeem" / "rules" / "default.json", dir / "rules" / "default.json");
    redeemDb = "sqlite:" + (dir / "redeem.db").string();
    logs = std::make_unique<ServiceProcess>(
        LOG_SERVER_EXE,
        std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "logs.db").string()});
    std::ofstream(dir / "assets" / "LogSettings.json") << nlohmann::json{
        {"postUrl", logs->Url() + "/logstores/sdklog/track"},
        {"chnPostUrl",
         logs->Url() + "/logstores/sdklog/track"}}.dump();
    redeem = std::make_unique<ServiceProcess>(
        REDEEM_SERVER_EXE, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", redeemDb, "--rules",
                                                    (dir / "rules").string()});
    RdmNS::RdmSdk::SetSettings({redeem->Url(), aesKey});
  }

  void TearDown() override {
    if (driver) {
      std::vector<engine::Handle<engine::GameObject>> roots;
      for (auto* scene : {&driver->engine.PersistentScene(), &driver->engine.ActiveScene()})
        for (const auto& go : scene->Roots()) roots.emplace_back(go.get());
      for (auto& go : roots)
        if (engine::GameObject* g = go.Get()) engine::DestroyImmediate(g);
      driver.reset();
    }
    OrvelNS::Orvel::ResetRunState();
    OrvelNS::OrvelBase::SetStreamingAssetsRoot("");
    platform::NetworkStatus::Force(std::nullopt);
    RdmNS::RdmSdk::ReloadSettings();
    engine::Prefs::SetShared(nullptr);
    engine::DataFolder::SetShared(nullptr);
    prefs.reset();
    folder.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void StartGame() {
    platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
    prefs = std::make_unique<engine::Prefs>(dir / "data" / "prefs.sqlite");
    engine::Prefs::SetShared(prefs.get());
    auto opened = engine::DataFolder::Open(dir / "data");
    ASSERT_TRUE(opened) << opened.error();
    folder.emplace(std::move(opened).value());
    engine::DataFolder::SetShared(&*folder);
    driver = std::make_unique<engine::TestDriver>(kDt);
    engine::Engine& e = driver->engine;
    engine::RenderOptions render;
    render.headless = true;
    render.width = 540;
    render.height = 960;
    render.drawUnseenFrames = false;
    renderer = &e.AddSubsystem<engine::Renderer>(e, render);
    engine::InstallUi(e);
    engine::TweenManager::Of(e);
    engine::InstallEffects(e);
    app::RegisterGameComponents();
    e.CreateGameObject("Orvel")->AddComponent<OrvelNS::Orvel>();
    engine::ContentLibrary& content = engine::ContentLibrary::Of(e);
    content.InstallSceneLoader();
    ASSERT_TRUE(content.LoadScene("main"));
    driver->StepFrame();
    ASSERT_TRUE(
        driver->StepUntil([] { return RdmNS::RdmApi::GetRdmStatus() == RdmNS::RdmStatus::RDM_OPEN; }, 4000));
    ASSERT_TRUE(driver->StepUntil([&] { return !Shown("Canvas/LoadingPanel"); }, int(6.0 / kDt)));
  }

  engine::GameObject* Find(const std::string& path) { return driver->engine.FindByPath(path); }
  bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->ActiveInHierarchy();
  }
  engine::Button* ButtonAt(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }
  std::string TextAt(const std::string& path) {
    engine::GameObject* go = Find(path);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  void Press(const std::string& path) {
    engine::Button* b = ButtonAt(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->IsInteractable()) << path;
    b->Press();
    driver->StepSeconds(0.6);  // the pop transitions
  }
  void Type(const std::string& path, const std::string& text) {
    engine::GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<engine::InputField>()->SetText(text);
  }
  // The rows `rdmctl prize-orders list --json` prints, one object each.
  std::vector<nlohmann::json> PrizeOrders() {
    auto result = RunCommand({RDMCTL_EXE, "prize-orders", "list", "--json", "--db", redeemDb});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<nlohmann::json> rows;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) rows.push_back(nlohmann::json::parse(line));
    return rows;
  }
  // Enough pieces for the phone, the first wallet closed, the centre open from the entry strip.
  void OpenTheCentreWithEnoughPieces() {
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, "iPhone12", 100.0f);
    reward::CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName::iPhone12);
    if (Shown(kLayer + "RdmWalletDetailPanelPayPal"))
      Press(kLayer + "RdmWalletDetailPanelPayPal/Back/TopLayout/CloseBtn");
    Press("Canvas/HUD/HudBalanceLabels/RdmEntryCenterPanel/PrizeEntryBtn");
    ASSERT_TRUE(Shown(kCentre));
    ASSERT_TRUE(Shown(kFirstRow + "/RedeemBtn"));
    EXPECT_EQ(TextAt(kFirstRow + "/RedeemBtn/RedeemBtnText"), "Redeem");
    Press(kFirstRow + "/RedeemBtn");
    ASSERT_TRUE(Shown(kAddress));
  }
  void TypeAddress(const std::string& email) {
    Type(kAddress + "/Back/NameInput", "Dana O'Neil");
    Type(kAddress + "/Back/PhoneNumberInput", "+44 20 7946 0000");
    Type(kAddress + "/Back/EmailInput", email);
    Type(kAddress + "/Back/AddressLine1Input", "12 Harbour Road");
    Type(kAddress + "/Back/AddressLine2Input", "Flat 4");
    Type(kAddress + "/Back/CityInput", "Leeds");
  }

  const std::string kCentre = "Canvas/PrizeLayer/PrizeCenterPanel";
  const std::string kFirstRow = kCentre + "/PrizeCentent/PrizeMask/PrizeContent/PrizeRow";
  const std::string kAddress = kLayer + "SubmitAddressInfoPanel";
  const std::string kResult = kLayer + "SubmitResultPanel";

  fs::path dir;
  std::string aesKey;
  std::string redeemDb;
  std::unique_ptr<ServiceProcess> logs;
  std::unique_ptr<ServiceProcess> redeem;
  std::unique_ptr<engine::Prefs> prefs;
  std::optional<engine::DataFolder> folder;
  std::unique_ptr<engine::TestDriver> driver;
  engine::Renderer* renderer = nullptr;
  engine::LogCapture capture;
};

TEST_F(PrizeE2e, RedeemingAPrizeRecordsOneOrderAndShowsItsId) {
  StartGame();
  OpenTheCentreWithEnoughPieces();
  TypeAddress("dana@@example");
  Press(kAddress + "/Back/SubmitBtn");
  ASSERT_TRUE(Shown(kResult));
  EXPECT_EQ(TextAt(kResult + "/Back/Result"), "Email address error.");
  EXPECT_TRUE(Shown(kAddress));
  EXPECT_TRUE(PrizeOrders().empty());
  Press(kResult + "/Back/OkBtn");

  Type(kAddress + "/Back/EmailInput", "dana@example.com");
  ButtonAt(kAddress + "/Back/SubmitBtn")->Press();
  bool waited = false;
  ASSERT_TRUE(driver->StepUntil(
      [&] {
        waited = waited || Shown(kLayer + "WaitingPanel");
        return Shown(kResult);
      },
      2000));
  EXPECT_TRUE(waited);
  EXPECT_EQ(TextAt(kResult + "/Back/Title"), "SUBMITTED");
  const std::string idText = TextAt(kResult + "/Back/Id");
  ASSERT_TRUE(std::regex_match(idText, std::regex("ID:[0-9]{6,}"))) << idText;

  const std::vector<nlohmann::json> orders = PrizeOrders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["orderId"], idText.substr(3));
  EXPECT_EQ(orders[0]["prizeId"], 1);
  EXPECT_EQ(orders[0]["address"]["email"], "dana@example.com");
  EXPECT_EQ(orders[0]["address"]["name"], "Dana O'Neil");
  EXPECT_EQ(orders[0]["address"]["city"], "Leeds");
  // The address never reaches the game's log.
  EXPECT_FALSE(capture.Contains("Harbour Road"));
  EXPECT_FALSE(capture.Contains("dana@example.com"));

  // The client sends the same order again (its answer lost on the way): still one order, with
  // the same id.
  reward::PrizeOrder order = reward::PrizeOrder::For(reward::PrizeCenterManager::Instance->prizeConfigs[0]);
  order.name = "Dana O'Neil";
  order.phoneNumber = "+44 20 7946 0000";
  order.email = "dana@example.com";
  order.addressLine1 = "12 Harbour Road";
  order.addressLine2 = "Flat 4";
  order.city = "Leeds";
  const std::string body =
      reward::PrizeOrderClient::RequestBody(order, RdmNS::RdmSdk::GetInstance()->initInfo);
  const std::optional<std::string> encrypted = RdmNS::RdmBase::AesEncryptorBase64(body, aesKey);
  ASSERT_TRUE(encrypted);
  server::test::HttpClient http;
  const server::test::HttpResult again =
      http.Post(redeem->Url() + "/prizeOrderV2", *encrypted, {"Content-Type: text/plain"});
  ASSERT_EQ(again.status, 200) << again.body;
  std::string error;
  EXPECT_EQ(
      reward::PrizeOrderClient::ReadAnswer(RdmNS::RdmBase::AesDecryptorBase64(again.body, aesKey), error),
      idText.substr(3))
      << error;
  EXPECT_EQ(PrizeOrders().size(), 1u);

  driver->StepSeconds(0.6);
  EXPECT_EQ(TextAt(kFirstRow + "/RedeemBtn/RedeemBtnText"), "Redeemed");
  EXPECT_FALSE(ButtonAt(kFirstRow + "/RedeemBtn")->IsInteractable());
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::iPhone12), 100.0f);
}

TEST_F(PrizeE2e, WithTheServiceDownTheFailureShowsAndThePrizeStaysRedeemable) {
  StartGame();
  OpenTheCentreWithEnoughPieces();
  redeem.reset();
  TypeAddress("dana@example.com");
  ButtonAt(kAddress + "/Back/SubmitBtn")->Press();
  ASSERT_TRUE(driver->StepUntil([&] { return Shown(kResult); }, 4000));
  EXPECT_EQ(TextAt(kResult + "/Back/Title"), "FAIL TO SUBMIT");
  EXPECT_EQ(TextAt(kResult + "/Back/Result"), "Server not responding.");
  EXPECT_FALSE(Shown(kLayer + "WaitingPanel"));
  Press(kResult + "/Back/OkBtn");
  EXPECT_EQ(TextAt(kFirstRow + "/RedeemBtn/RedeemBtnText"), "Redeem");
  EXPECT_TRUE(ButtonAt(kFirstRow + "/RedeemBtn")->IsInteractable());
  EXPECT_EQ(engine::Prefs::Shared().GetInt("IsPrizeRedeemediPhone12"), 0);
  EXPECT_TRUE(PrizeOrders().empty());
}

// The prize entry opens the panel of the content's mode; mode 3 hides the puzzle count.
TEST_F(PrizeE2e, TheEntryOpensThePanelOfEachMode) {
  StartGame();
  if (Shown(kLayer + "RdmWalletDetailPanelPayPal"))
    Press(kLayer + "RdmWalletDetailPanelPayPal/Back/TopLayout/CloseBtn");
  reward::PrizeCenterManager* manager = reward::PrizeCenterManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->prizeMode, 1);  // as shipped
  EXPECT_GE(manager->prizeConfigs.size(), 8u);
  const std::string entry = "Canvas/HUD/HudBalanceLabels/RdmEntryCenterPanel/PrizeEntryBtn";
  struct Case {
    int mode;
    std::string panel, back;
  };
  const Case cases[] = {
      {1, kCentre, kCentre + "/TopContent/BackBtn"},
      {2, "Canvas/PrizeCenter2Layer/PrizeCenter2Panel",
       "Canvas/PrizeCenter2Layer/PrizeCenter2Panel/TopContent/BackBtn"},
      {3, "Canvas/PrizeLayer/GiftDetailPanel", "Canvas/PrizeLayer/GiftDetailPanel/Back/CloseBtn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    manager->prizeMode = c.mode;
    driver->StepSeconds(0.1);
    Press(entry);
    EXPECT_TRUE(Shown(c.panel));
    // TP_KEEP_SHOTS=DIR keeps a look at each mode's panel in the main scene.
    if (const char* keep = std::getenv("TP_KEEP_SHOTS"); keep && *keep) {
      driver->StepFrame();
      EXPECT_TRUE(
          renderer->SaveScreenshot(fs::path(keep) / ("prize_main_mode" + std::to_string(c.mode) + ".png")));
    }
    Press(c.back);
    driver->StepSeconds(0.6);
    EXPECT_FALSE(Shown(c.panel));
  }
}

}  // namespace
