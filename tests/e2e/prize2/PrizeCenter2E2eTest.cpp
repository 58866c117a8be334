// The single-prize centre (prize mode 2) in the real main scene, headless, against the real
// redeem service on an ephemeral loopback port and its shipped rules: the sign-in week pays its
// slot after a "wheel" video and moves with the service's day (its time shift), the lucky draw
// pays the amount the winning slot showed, and a completed achievement is claimed once.
// TP_KEEP_SHOTS=DIR keeps the screenshots (English, Arabic and Japanese).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/components/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/files/DataFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/UiText.h"
#include "platform/network/NetworkStatus.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prize/LuckyDrawRoutine.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prizedaily/PrizeCenter2AchievementPanel.h"
#include "reward/prizedaily/PrizeCenter2LuckyDrawPanel.h"
#include "reward/prizedaily/PrizeCenter2Panel.h"
#include "reward/prizedaily/PrizeCenterDailyManager.h"
#include "reward/prizedaily/PrizeCenterDailyRewardPanel.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmNumbers.h"
#include "sdk/rdm/RdmSdk.h"
#include "sdk/rdm/RdmTime.h"
#include "tests/server/support/ServiceProcess.h"
#include "ui/UIPanel.h"

namespace {

namespace fs = std::filesystem;
using reward::PrizeCenter2AchievementPanel;
using reward::PrizeCenter2LuckyDrawPanel;
using reward::PrizeCenter2Panel;
using server::test::ServiceProcess;
using Tarn::PrizeCenterDailyManager;
using Tarn::PrizeCenterDailyRewardPanel;

constexpr double kDt = 0.05;
constexpr int kDay = 24 * 3600;
const fs::path kRoot = TP_SOURCE_DIR;

class PrizeCenter2E2e : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir = fs::temp_directory_path() /
          ("prize2-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(dir / "assets");
    fs::create_directories(dir / "data");
    setenv("TP_ATTRIBUTION_DELAY", "0", 1);
    unsetenv("TP_ATTRIBUTION_MEDIA_SOURCE");
    unsetenv("TP_ATTRIBUTION_FAIL");
    setenv("TP_AD_LATENCY", "0.1", 1);
    for (const auto& entry : fs::directory_iterator(kRoot / "content" / "StreamingAssets"))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / "assets" / entry.path().filename());
    OrvelNS::OrvelBase::SetStreamingAssetsRoot((dir / "assets").string());
    aesKey = RdmNS::RdmSdk::Settings().aesKey;
    setenv("REDEEM_AES_KEY", aesKey.c_str(), 1);
    prefs = std::make_unique<engine::Prefs>(dir / "data" / "prefs.sqlite");
    engine::Prefs::SetShared(prefs.get());
    auto opened = engine::DataFolder::Open(dir / "data");
    ASSERT_TRUE(opened) << opened.error();
    folder.emplace(std::move(opened).value());
    engine::DataFolder::SetShared(&*folder);
  }

  void TearDown() override {
    StopGame();
    reward::LuckyDrawRoutine::ForceRandomCount(std::nullopt);
    game::LoadUiTexts("etext");
    OrvelNS::OrvelBase::SetStreamingAssetsRoot("");
    platform::NetworkStatus::Force(std::nullopt);
    RdmNS::RdmSdk::ReloadSettings();
    engine::Prefs::SetShared(nullptr);
    engine::DataFolder::SetShared(nullptr);
    prefs.reset();
    folder.reset();
    redeem.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // One run of the game against the service moved `shiftSeconds` on; the stores stay.
  void StartGame(int shiftSeconds = 0) {
    redeem.reset();
    redeem = std::make_unique<ServiceProcess>(
        REDEEM_SERVER_EXE,
        std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "redeem.db").string(),
                                 "--rules", (kRoot / "server" / "redeem" / "rules").string(),
                                 "--time-shift-seconds", std::to_string(shiftSeconds)});
    expectedToday =
        RdmNS::LocalDateText(std::chrono::system_clock::now() + std::chrono::seconds(shiftSeconds));
    platform::NetworkStatus::Force(platform::NetworkReachability::ViaLocalArea);
    RdmNS::RdmSdk::SetSettings({redeem->Url(), aesKey});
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
    ASSERT_NE(PrizeCenterDailyManager::Instance.Get(), nullptr)
        << "no prize sign-in manager in the main scene";
    ASSERT_NE(reward::PrizeCenterManager::Instance.Get(), nullptr);
    reward::PrizeCenterManager::Instance->prizeMode = 2;
    ASSERT_TRUE(
        driver->StepUntil([] { return RdmNS::RdmApi::GetRdmStatus() == RdmNS::RdmStatus::RDM_OPEN; }, 4000));
    ASSERT_TRUE(driver->StepUntil([] { return !PrizeCenterDailyManager::Instance->Today().empty(); }, 400));
    // The loading panel covers the screen for its first seconds.
    driver->StepSeconds(6.0);
    // The very first opening of the reward mode shows the cash wallet; close it.
    if (engine::GameObject* wallet =
            driver->engine.FindByPath("Canvas/RewardCollectLayer/RedeemLayer/RdmWalletDetailPanelPayPal"))
      if (auto* panel = wallet->GetComponent<ui::UIPanel>(); panel && panel->isShowIng) {
        panel->Hide();
        driver->StepSeconds(1.0);
      }
  }
  void StopGame() {
    if (!driver) return;
    std::vector<engine::Handle<engine::GameObject>> roots;
    for (auto* scene : {&driver->engine.PersistentScene(), &driver->engine.ActiveScene()})
      for (const auto& go : scene->Roots()) roots.emplace_back(go.get());
    for (auto& go : roots)
      if (engine::GameObject* g = go.Get()) engine::DestroyImmediate(g);
    driver.reset();
    OrvelNS::Orvel::ResetRunState();
    reward::RdmSdkManager::ResetForTests();
  }

  // A rewarded video, watched to its end.
  bool WatchVideo(const std::function<void()>& start) {
    const int before = RdmNS::RdmApi::GetShowAdNumber();
    start();
    const bool watched =
        driver->StepUntil([&] { return RdmNS::RdmApi::GetShowAdNumber() > before; }, int(20.0 / kDt));
    driver->StepSeconds(2.0);  // the ad closes
    return watched;
  }

  void Shot(const std::string& name) {
    const char* keep = std::getenv("TP_KEEP_SHOTS");
    const fs::path file = keep && *keep ? fs::path(keep) / (name + ".png") : dir / (name + ".png");
    EXPECT_TRUE(renderer->SaveScreenshot(file));
  }
  // Shots of the screen in Arabic and Japanese after `refresh`, then back to English.
  void ShotsInOtherColumns(const std::string& name, const std::function<void()>& refresh) {
    for (const char* column : {"artext", "jtext"}) {
      game::LoadUiTexts(column);
      refresh();
      driver->StepFrames(2);
      Shot(name + "_" + column);
    }
    game::LoadUiTexts("etext");
    refresh();
  }

  static float Pieces() { return RdmNS::RdmApi::GetCash("iPhone12"); }
  static std::string States() {
    std::string s;
    for (const Tarn::DailyClass& c : PrizeCenterDailyManager::Instance->dailyClass)
      s += "LGT"[static_cast<int>(c.state)];
    return s;
  }
  static bool Shown(engine::Component* c) { return c->GetGameObject().ActiveInHierarchy(); }

  fs::path dir;
  std::string aesKey;
  std::string expectedToday;
  std::unique_ptr<ServiceProcess> redeem;
  std::unique_ptr<engine::Prefs> prefs;
  std::optional<engine::DataFolder> folder;
  std::unique_ptr<engine::TestDriver> driver;
  engine::Renderer* renderer = nullptr;
};

TEST_F(PrizeCenter2E2e, TheSignInWeekPaysItsSlotAfterTheVideoAndMovesWithTheServiceDay) {
  StartGame();
  EXPECT_EQ(PrizeCenterDailyManager::Instance->Today(), expectedToday);
  // In prize mode 2 the entry centre's prize button opens the single-prize centre.
  auto& entry = reward::RdmEntryCenterPanel::Panel();
  ASSERT_TRUE(entry.isShowIng);
  ASSERT_TRUE(entry.PrizeEntryBtnBtn->GetGameObject().ActiveInHierarchy());
  entry.PrizeEntryBtnBtn->Press();
  driver->StepSeconds(1.0);
  auto& centre = PrizeCenter2Panel::Panel();
  auto& week = PrizeCenterDailyRewardPanel::Panel();
  ASSERT_TRUE(centre.isShowIng);
  ASSERT_TRUE(week.isShowIng) << "the sign-in week opens with the centre";
  ASSERT_EQ(week.dailyuis.size(), 7u);
  EXPECT_EQ(States(), "TLLLLLL");
  EXPECT_TRUE(Shown(week.SignInBtnBtn.Get()));
  EXPECT_EQ(week.dailyuis[2]->dayText->text, "Day 3");
  EXPECT_EQ(week.dailyuis[2]->valueBackImg->color, Tarn::MyPrizeCenterDailySignUI::kLockTint)
      << "locked: gray";
  EXPECT_EQ(week.dailyuis[0]->valueBackImg->color, engine::Color::White());
  const Tarn::MyPrizeCenterDailySignUI& first = *week.dailyuis[0].Get();
  const float shown = first.Result().value;
  ASSERT_TRUE(first.Result().canShow) << first.Result().reason;
  EXPECT_EQ(first.valueText->text, "X" + RdmNS::FloatToInvariantString(shown));
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "0.00/100") << "the shipped rules' first iPhone12 item";
  EXPECT_FALSE(centre.RedeemPrizeBtnBtn->interactable);
  EXPECT_EQ(centre.RedeemPrizeBtnTextText()->text, "REDEEM");
  Shot("prize2_centre_en");
  ShotsInOtherColumns("prize2_centre", [&] {
    centre.UpdateInfo();
    week.UpdateInfo();
  });

  const float pieces = Pieces();
  ASSERT_TRUE(WatchVideo([&] { week.SignInBtnBtn->Press(); }));
  driver->StepSeconds(3.0);  // the pieces fly to the centre's puzzle icon
  EXPECT_FLOAT_EQ(Pieces(), pieces + shown) << "the amount the slot showed";
  EXPECT_EQ(States(), "GLLLLLL");
  EXPECT_TRUE(week.isShowIng) << "signing in keeps the week open";
  EXPECT_FALSE(Shown(week.SignInBtnBtn.Get()));
  EXPECT_TRUE(week.dailyuis[0]->checkImg->GetGameObject().ActiveSelf());
  EXPECT_EQ(centre.PrizeProgressTextText()->text, RdmNS::FloatToInvariantString(Pieces()) + ".00/100")
      << "the centre refreshed";
  Shot("prize2_centre_signed_en");

  // Back closes both.
  centre.BackBtnBtn->Press();
  driver->StepSeconds(1.0);
  EXPECT_FALSE(centre.isShowIng);
  EXPECT_FALSE(week.isShowIng);

  // The same day again, then the service a day on, then two more days on (a missed day).
  struct Later {
    int shift;
    const char* states;
    bool button;
  };
  for (const Later& later :
       {Later{0, "GLLLLLL", false}, Later{kDay, "GTLLLLL", true}, Later{3 * kDay, "TLLLLLL", true}}) {
    SCOPED_TRACE(later.shift);
    StopGame();
    StartGame(later.shift);
    EXPECT_EQ(PrizeCenterDailyManager::Instance->Today(), expectedToday);
    PrizeCenter2Panel::ShowPanel();
    driver->StepSeconds(1.0);
    EXPECT_EQ(States(), later.states);
    EXPECT_EQ(Shown(PrizeCenterDailyRewardPanel::Panel().SignInBtnBtn.Get()), later.button);
  }
}

TEST_F(PrizeCenter2E2e, TheDrawPaysTheAmountTheWinningSlotShowedAndTheSlotsAskAnew) {
  StartGame();
  PrizeCenter2Panel::ShowPanel();
  driver->StepSeconds(1.0);
  PrizeCenter2Panel::Panel().LuckyDrawEntryBtnBtn->Press();
  driver->StepSeconds(1.0);
  auto& draw = PrizeCenter2LuckyDrawPanel::Panel();
  ASSERT_TRUE(draw.isShowIng);
  ASSERT_EQ(draw.luckyDrawItemUis.size(), 8u);
  std::vector<float> before;
  for (const auto& slot : draw.luckyDrawItemUis) {
    before.push_back(slot->result.value);
    EXPECT_EQ(slot->valueText->text,
              slot->preStr + reward::CurrencyManager::CovertToDisplayString(slot->result.value));
  }
  Shot("prize2_draw_en");
  ShotsInOtherColumns("prize2_draw", [] {});

  // 30 constant steps over 8 slots stop on slot 7 ((30 + 9) mod 8).
  reward::LuckyDrawRoutine::ForceRandomCount(30);
  reward::PrizeMode2LuckyDrawItemUI& winner = *draw.luckyDrawItemUis[7].Get();
  const std::string currency(ui::CurrencyNameText(winner.luckyDrawCurrencyName));
  const float shown = winner.result.value;
  ASSERT_GT(shown, 0.0f) << winner.result.reason;
  const float balance = RdmNS::RdmApi::GetCash(currency);
  ASSERT_TRUE(WatchVideo([&] { draw.StartDrawBtnBtn->Press(); }));
  EXPECT_TRUE(draw.Drawing());
  EXPECT_FALSE(draw.StartDrawBtnBtn->interactable) << "one video buys one draw";
  draw.StartDrawBtnBtn->Press();
  Shot("prize2_draw_running_en");
  driver->StepSeconds(10.0);
  EXPECT_FALSE(draw.Drawing());
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash(currency), balance + shown) << "the amount the slot showed";
  EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += draw.luckyDrawItemUis[i]->result.value != before[i];
  EXPECT_GT(changed, 0) << "every slot asked for a new decision";
  const engine::Vector3 box = draw.SelectBoxImg()->GetGameObject().GetTransform().Position();
  const engine::Vector3 slot = winner.GetGameObject().GetTransform().Position();
  EXPECT_NEAR(box.x, slot.x, 0.5f);
  EXPECT_NEAR(box.y, slot.y, 0.5f);

  // Closed during a draw: the draw ends unpaid, and Start is on again at the next show.
  const float afterFirst = RdmNS::RdmApi::GetCash(currency);
  ASSERT_TRUE(WatchVideo([&] { draw.StartDrawBtnBtn->Press(); }));
  ASSERT_TRUE(draw.Drawing());
  draw.CloseBtnBtn->Press();
  driver->StepSeconds(12.0);
  EXPECT_FALSE(draw.isShowIng);
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash(currency), afterFirst) << "no payment for a draw cut short";
  PrizeCenter2LuckyDrawPanel::ShowPanel();
  driver->StepSeconds(1.0);
  EXPECT_FALSE(draw.Drawing());
  EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);
}

TEST_F(PrizeCenter2E2e, ACompletedAchievementIsClaimedOnceAndStaysClaimedAfterARestart) {
  StartGame();
  reward::RdmTask* videos = reward::RdmTaskManager::GetTask("prize.video10");
  ASSERT_NE(videos, nullptr) << "the long tasks are in the shipped task records";
  videos->currentCount = 10;
  reward::RdmTaskManager::Instance->SaveTask();
  PrizeCenter2Panel::ShowPanel();
  driver->StepSeconds(1.0);
  PrizeCenter2Panel::Panel().AchievementEntryBtnBtn->Press();
  driver->StepSeconds(1.0);
  auto& achievements = PrizeCenter2AchievementPanel::Panel();
  ASSERT_TRUE(achievements.isShowIng);
  ASSERT_GE(achievements.longTaskUis.size(), 2u);
  reward::PrizeCenter2LongTaskUI& done = *achievements.longTaskUis[0].Get();
  reward::PrizeCenter2LongTaskUI& open = *achievements.longTaskUis[1].Get();
  ASSERT_EQ(done.Task(), videos);
  EXPECT_TRUE(done.claimBtn->interactable);
  EXPECT_EQ(done.claimBtnText->text, "Claim");
  EXPECT_EQ(done.progressFillText->text, "<color=green>(10/10)</color>");
  EXPECT_FALSE(open.claimBtn->interactable) << "not completed";
  Shot("prize2_achievements_en");
  ShotsInOtherColumns("prize2_achievements", [&] {
    for (const auto& row : achievements.longTaskUis) row->UpdateInfo();
  });

  // A task not completed is not claimable, even when its handler runs.
  const int videosWatched = RdmNS::RdmApi::GetShowAdNumber();
  open.OnClaimBtnClick();
  driver->StepSeconds(2.0);
  EXPECT_EQ(RdmNS::RdmApi::GetShowAdNumber(), videosWatched) << "no video for a task not completed";
  EXPECT_FALSE(open.Task()->isClaimed);

  const float pieces = Pieces();
  const float shown = done.Result().value;
  ASSERT_TRUE(WatchVideo([&] { done.claimBtn->Press(); }));
  EXPECT_FLOAT_EQ(Pieces(), pieces + shown);
  EXPECT_TRUE(videos->isClaimed);
  EXPECT_EQ(done.claimBtnText->text, "Claimed");
  EXPECT_FALSE(done.claimBtn->interactable);
  done.OnClaimBtnClick();
  driver->StepSeconds(2.0);
  EXPECT_FLOAT_EQ(Pieces(), pieces + shown) << "claimed once";

  StopGame();
  StartGame();
  PrizeCenter2AchievementPanel::ShowPanel();
  driver->StepSeconds(1.0);
  reward::PrizeCenter2LongTaskUI& reloaded = *PrizeCenter2AchievementPanel::Panel().longTaskUis[0].Get();
  EXPECT_EQ(reloaded.claimBtnText->text, "Claimed");
  EXPECT_FALSE(reloaded.claimBtn->interactable);
}

TEST_F(PrizeCenter2E2e, AtTheTargetThePrizeIsOrderedFromTheCentreAndAFailedOrderLeavesItRedeemable) {
  StartGame();
  PrizeCenter2Panel::ShowPanel();
  driver->StepSeconds(1.0);
  auto& centre = PrizeCenter2Panel::Panel();
  auto addPieces = [&](float amount) {
    reward::CurrencyManager::AddTrueCurrency(RdmNS::CanShowResult::Success(
        "iPhone12", true, RdmNS::PickCondition::direct, RdmNS::CoinRuleType::Fixed, amount));
    centre.UpdateInfo();
  };
  addPieces(2.5f);
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "2.50/100");
  EXPECT_FALSE(centre.RedeemPrizeBtnBtn->interactable);
  addPieces(97.5f);
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "100.00/100");
  EXPECT_TRUE(centre.RedeemPrizeBtnBtn->interactable) << "a balance exactly at the target";

  auto& address = reward::SubmitAddressInfoPanel::Panel();
  auto& result = reward::SubmitResultPanel::Panel();
  auto submit = [&] {
    centre.RedeemPrizeBtnBtn->Press();
    driver->StepSeconds(1.0);
    ASSERT_TRUE(address.isShowIng);
    address.NameInputInput->SetText("Dana O'Neil");
    address.PhoneNumberInputInput->SetText("+44 20 7946 0000");
    address.EmailInputInput->SetText("dana@example.com");
    address.AddressLine1InputInput->SetText("12 Harbour Road");
    address.AddressLine2InputInput->SetText("Flat 3");
    address.CityInputInput->SetText("Leeds");
    address.SubmitBtnBtn->Press();
    ASSERT_TRUE(driver->StepUntil([&] { return result.isShowIng; }, int(20.0 / kDt)));
    driver->StepSeconds(1.0);
  };

  // The service down: the failure shows and the prize stays redeemable.
  const std::string url = redeem->Url();
  redeem.reset();
  submit();
  EXPECT_EQ(result.ShownType(), reward::SubmitResultType::SubmitFailed);
  result.OkBtnBtn->Press();
  driver->StepSeconds(1.0);
  EXPECT_EQ(centre.RedeemPrizeBtnTextText()->text, "REDEEM");
  EXPECT_TRUE(centre.RedeemPrizeBtnBtn->interactable);
  EXPECT_FALSE(reward::PrizeCenterManager::IsSinglePrizeRedeemed());

  // The service back on its address: one order, its id shown, the prize redeemed, the balance kept.
  const std::string port = url.substr(url.rfind(':') + 1);
  redeem = std::make_unique<ServiceProcess>(
      REDEEM_SERVER_EXE, std::vector<std::string>{"--listen", "127.0.0.1:" + port, "--db",
                                                  "sqlite:" + (dir / "redeem.db").string(), "--rules",
                                                  (kRoot / "server" / "redeem" / "rules").string()});
  submit();
  ASSERT_EQ(result.ShownType(), reward::SubmitResultType::SubmitSuccess);
  EXPECT_NE(result.IdText()->text, "ID:");
  Shot("prize2_redeemed_result_en");
  result.OkBtnBtn->Press();
  driver->StepSeconds(1.0);
  EXPECT_TRUE(reward::PrizeCenterManager::IsSinglePrizeRedeemed());
  EXPECT_EQ(centre.RedeemPrizeBtnTextText()->text, "REDEEMED");
  EXPECT_FALSE(centre.RedeemPrizeBtnBtn->interactable);
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "100.00/100") << "redeeming keeps the balance";
  Shot("prize2_redeemed_en");
}

}  // namespace
