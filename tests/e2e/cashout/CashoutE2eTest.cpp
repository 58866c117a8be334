// Cash-out end to end: the real main scene, headless, against the real redeem and log services
// on ephemeral loopback ports. The player is given a balance, goes from the wallet through the
// card's conditions and the account panel to the service, and the operator's tool lists what
// arrived.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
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
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemCardUI.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/RedeemActiveTask.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmCallbackManager.h"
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

class CashoutE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("cashout-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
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
    // The shipped rules with the first PayPal card's conditions lowered to one video and the
    // first active day, so a new player can meet them in the test.
    nlohmann::json rules =
        nlohmann::json::parse(std::ifstream(kRoot / "server" / "redeem" / "rules" / "default.json"));
    for (auto& currency : rules["data"]["mulit_currency"])
      if (currency["currency"] == "PayPal")
        currency["item_configs"][0]["item_conditions"] = {
            {{"name", "show_ad_number"}, {"param", "1"}, {"op", "moreThan"}},
            {{"name", "active_day"}, {"param", "1"}, {"op", "moreThan"}}};
    std::ofstream(dir / "rules" / "default.json") << rules.dump(1);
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
  reward::RedeemCardUI* Card(int index) {
    engine::GameObject* layout =
        Find(kLayer + "RdmWalletDetailPanelPayPal/Back/RedeemCardScroll/RedeemCardLayout");
    if (!layout || static_cast<size_t>(index) >= layout->Children().size()) return nullptr;
    return layout->Children()[static_cast<size_t>(index)]->GetComponent<reward::RedeemCardUI>();
  }
  // The rows `rdmctl submissions list` prints, header dropped.
  std::vector<std::string> Submissions() {
    auto result = RunCommand({RDMCTL_EXE, "submissions", "list", "--db", redeemDb});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> rows;
    size_t start = 0, end;
    while ((end = result.output.find('\n', start)) != std::string::npos) {
      rows.push_back(result.output.substr(start, end - start));
      start = end + 1;
    }
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
  }
  // A balance and the card's sub-tasks for the first PayPal card, then its detail panel open.
  void ReachTheFirstCardsAccountPanel() {
    RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, "PayPal", 150.0f);
    reward::CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName::PayPal);
    ASSERT_NE(reward::RdmTaskManager::Instance.Get(), nullptr);
    reward::RdmTaskManager::Instance->AddTaskCount(reward::RdmTaskType::WatchVideo, 1);
    if (!Shown(kLayer + "RdmWalletDetailPanelPayPal")) Press("Canvas/HUD/WalletLabel");
    ASSERT_TRUE(Shown(kLayer + "RdmWalletDetailPanelPayPal"));
    reward::RedeemCardUI* card = Card(0);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->button.Get(), nullptr);
    EXPECT_TRUE(card->button->IsInteractable());
    card->button->Press();
    driver->StepSeconds(0.6);
    const std::string detail = kLayer + "RedeemCardDetailPanelPayPal";
    ASSERT_TRUE(Shown(detail));
    EXPECT_EQ(TextAt(detail + "/Back/BottomLayout/RedeemBtn/PanelDetail"),
              "Withdraw cash after meeting 3 condtions.");
    Press(detail + "/Back/BottomLayout/RedeemBtn");
    ASSERT_TRUE(Shown(kLayer + "SubmitAccountInfoPanel"));
  }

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

TEST_F(CashoutE2e, TaskPathSubmitsOnceAndShowsTheServicesId) {
  StartGame();
  // The first opening shows the PayPal wallet, and spends the first wallet only then.
  EXPECT_TRUE(Shown(kLayer + "RdmWalletDetailPanelPayPal"));
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 1);
  EXPECT_TRUE(Shown("Canvas/HUD/HudBalanceLabels/RdmEntryCenterPanel"));
  for (const char* label : {"Canvas/HUD/WalletLabel", "Canvas/HUD/HudBalanceLabels/AmazonHolder/AmazonLabel",
                            "Canvas/HUD/HudBalanceLabels/iPhone12Holder/iPhone12Label"})
    EXPECT_TRUE(Shown(label)) << label;
  ReachTheFirstCardsAccountPanel();

  const std::string account = kLayer + "SubmitAccountInfoPanel/Back/";
  const std::string result = kLayer + "SubmitResultPanel";
  Type(account + "AccountInput", "  player@example.com ");
  Type(account + "EmailInput", "player@@example.com");
  Press(account + "SubmitBtn");
  ASSERT_TRUE(Shown(result));
  EXPECT_EQ(TextAt(result + "/Back/Result"), "Email address error.");
  EXPECT_TRUE(Shown(kLayer + "SubmitAccountInfoPanel"));
  EXPECT_TRUE(Submissions().empty());
  Press(result + "/Back/OkBtn");
  EXPECT_FALSE(Shown(result));

  Type(account + "EmailInput", "player@example.com");
  // The bytes the client is about to send, to send them again below.
  const RdmNS::RdmItem* item = reward::RdmSdkManager::GetTargetRdmItem(ui::CurrencyName::PayPal, 0);
  ASSERT_NE(item, nullptr);
  const std::string sentBody = RdmNS::RdmSdk::GetInstance()->rdmCallbackManager->RequestBody(
      "player@example.com", "player@example.com", *item);
  ButtonAt(account + "SubmitBtn")->Press();
  // The waiting panel covers the screen once the account panel has closed, until the answer.
  bool waited = false;
  ASSERT_TRUE(driver->StepUntil(
      [&] {
        waited = waited || Shown(kLayer + "WaitingPanel");
        return Shown(result);
      },
      2000));
  EXPECT_TRUE(waited);
  EXPECT_FALSE(Shown(kLayer + "WaitingPanel"));
  EXPECT_EQ(TextAt(result + "/Back/Title"), "SUBMITTED");
  const std::string idText = TextAt(result + "/Back/Id");
  EXPECT_TRUE(std::regex_match(idText, std::regex("ID:[0-9]{6,}"))) << idText;
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::PayPal), 50.0f);
  driver->StepSeconds(0.6);
  const std::string detail = kLayer + "RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn";
  EXPECT_EQ(TextAt(detail + "/RedeemBtnText"), "Redeemed");
  EXPECT_FALSE(ButtonAt(detail)->IsInteractable());

  std::vector<std::string> rows = Submissions();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("\tpending\t"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("\tPayPal\tPayPal 100\t100\t150\tplayer@example.com\tplayer@example.com\t" +
                         idText.substr(3)),
            std::string::npos)
      << rows[0];

  // The client sends the same request again (its answer lost on the way): still one submission,
  // answered with the same ID.
  server::test::HttpClient http;
  const std::optional<std::string> encrypted = RdmNS::RdmBase::AesEncryptorBase64(sentBody, aesKey);
  ASSERT_TRUE(encrypted);
  const server::test::HttpResult again =
      http.Post(redeem->Url() + "/submitV2", *encrypted, {"Content-Type: text/plain"});
  ASSERT_EQ(again.status, 200) << again.body;
  const std::optional<std::string> answer = RdmNS::RdmBase::AesDecryptorBase64(again.body, aesKey);
  ASSERT_TRUE(answer);
  const nlohmann::json resent = nlohmann::json::parse(*answer, nullptr, false);
  EXPECT_EQ("ID:" + resent["data"]["reviewId"].get<std::string>(), idText) << *answer;
  EXPECT_EQ(Submissions().size(), 1u);
}

TEST_F(CashoutE2e, ServiceDownSaysTheServerIsNotRespondingAndKeepsTheBalance) {
  StartGame();
  ReachTheFirstCardsAccountPanel();
  redeem->Stop();
  const std::string account = kLayer + "SubmitAccountInfoPanel/Back/";
  Type(account + "AccountInput", "player@example.com");
  Type(account + "EmailInput", "player@example.com");
  ButtonAt(account + "SubmitBtn")->Press();
  const std::string result = kLayer + "SubmitResultPanel";
  ASSERT_TRUE(driver->StepUntil([&] { return Shown(result); }, 4000));
  EXPECT_EQ(TextAt(result + "/Back/Title"), "FAIL TO SUBMIT");
  EXPECT_EQ(TextAt(result + "/Back/Result"), "Server not responding.");
  EXPECT_FALSE(Shown(result + "/Back/Id"));
  EXPECT_FALSE(Shown(kLayer + "WaitingPanel"));
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::PayPal), 150.0f);
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetDisplayCash(ui::CurrencyName::PayPal), 150.0f);
  // The account entered stays stored; the card stays redeemable.
  EXPECT_EQ(reward::RdmRedeemManager::Instance->GetAccount(ui::CurrencyName::PayPal).email,
            "player@example.com");
  driver->StepSeconds(0.6);
  EXPECT_TRUE(ButtonAt(kLayer + "RedeemCardDetailPanelPayPal/Back/BottomLayout/RedeemBtn")->IsInteractable());
}

// The delivery-order path of gift cards: the value is held while the order runs, and the
// completed order reaches the service as a redeem request for the card's item.
TEST_F(CashoutE2e, CompletedDeliveryOrderIsSentToTheService) {
  StartGame();
  Press(kLayer + "RdmWalletDetailPanelPayPal/Back/TopLayout/CloseBtn");
  RdmNS::RdmApi::AddCashWithType(RdmNS::CoinRuleType::Fixed, "Amazon", 60.0f);
  reward::CurrencyManager::SyncTheDisplayCurrencyToTrue(ui::CurrencyName::Amazon);
  Press("Canvas/HUD/HudBalanceLabels/AmazonHolder/AmazonLabel");
  const std::string wallet = kLayer + "RdmWalletDetailPanelAmazon";
  ASSERT_TRUE(Shown(wallet));
  engine::GameObject* layout = Find(wallet + "/Back/RedeemCardScroll/RedeemCardLayout");
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->Children().size(), 2u);
  reward::RedeemCardUI* card = layout->Children()[0]->GetComponent<reward::RedeemCardUI>();
  card->button->Press();
  driver->StepSeconds(0.6);
  Type(kLayer + "SubmitAccountInfoPanel/Back/AccountInput", "gift@example.com");
  Type(kLayer + "SubmitAccountInfoPanel/Back/EmailInput", "gift@example.com");
  Press(kLayer + "SubmitAccountInfoPanel/Back/SubmitBtn");
  ASSERT_NE(card->ActiveTask(), nullptr);
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::Amazon), 10.0f);
  const int target = card->ActiveTask()->TargetCount();
  EXPECT_EQ(target, 10);  // the shipped rules' "show_ad_number" of the first gift card
  EXPECT_TRUE(Submissions().empty());
  for (int i = 0; i < target; ++i)
    reward::RdmTaskManager::Instance->AddTaskCount(reward::RdmTaskType::WatchVideo, 1);
  const std::string result = kLayer + "SubmitResultPanel";
  ASSERT_TRUE(driver->StepUntil([&] { return Shown(result); }, 2000));
  EXPECT_EQ(TextAt(result + "/Back/Title"), "SUBMITTED");
  const std::string idText = TextAt(result + "/Back/Id");
  EXPECT_TRUE(std::regex_match(idText, std::regex("ID:[0-9]{6,}"))) << idText;
  EXPECT_EQ(card->ActiveTask(), nullptr);
  EXPECT_EQ(card->successRedeemText->text, "REDEEMED\n" + idText);
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::Amazon), 10.0f);
  std::vector<std::string> rows = Submissions();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(
      rows[0].find("\tAmazon\tAmazon 50\t50\t60\tgift@example.com\tgift@example.com\t" + idText.substr(3)),
      std::string::npos)
      << rows[0];
}

}  // namespace
