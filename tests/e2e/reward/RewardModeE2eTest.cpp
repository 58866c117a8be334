// The reward mode end to end: the real main scene, headless, against the real redeem and log
// services on ephemeral loopback ports. The player solves level 1 by its replay script through
// real pointer input; what the pass panel, the collect panel, the SDK's stored total and the
// displayed balance do afterwards is read from the live objects, and what the log service
// received from its store.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "app/game/replay/ReplayScript.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/files/DataFolder.h"
#include "engine/input/InputComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/bonus/BonusBox.h"
#include "game/bonus/BounsLevel.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/controller/ControllerComponents.h"
#include "game/shell/controller/OrgUIManager.h"
#include "game/shell/services/ServicesComponents.h"
#include "game/toolkit/ToolkitComponents.h"
#include "platform/network/NetworkStatus.h"
#include "platform/store/PurchaseButton.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/currency/collect/RewardCollectComponents.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/OrvelComponents.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmSdk.h"
#include "tests/e2e/support/MainSceneE2e.h"
#include "ui/PanelComponents.h"

namespace {

namespace fs = std::filesystem;

// Plays whole sessions from the outside. The log service and a redeem service with a chosen rule
// folder, or a port where nothing listens, are set up before StartGame; WaitForDecision then tells
// whether the mode is open, which settles the panels a test expects. SolveByReplay turns a
// recorded script into pointer events and feeds them in frame by frame until the level reports
// success. Offers read from the collect panel are compared with the stored and displayed balances,
// and StepUntilStored keeps the game running until its uploads reach the log service.
const fs::path kRoot = TP_SOURCE_DIR;

class RewardModeE2e : public e2e::MainSceneE2e {
 protected:
  void StartGame() {
    // The base name is needed because this method has the same name and would otherwise call
    // itself. The two checks after it give a clear failure if the scene lacks an object the tests
    // rely on.
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::StartGame());
    ASSERT_NE(game::OrgUIManager::instance.Get(), nullptr);
    ASSERT_NE(reward::RdmSdkManager::Instance.Get(), nullptr) << "the reward bridge is not in the main scene";
  }

  // Plays the level's replay script through the event system, mapped from the live level's
  // space onto the screen; returns whether the level's CorrectManager fired.
  bool SolveByReplay(const std::string& scriptName) {
    std::string error;
    auto script = game::replay::LoadScript((kRoot / "content" / "replays" / scriptName).string(), error);
    // Fatal assertions work only in functions returning void, so this method pairs each EXPECT
    // with an early return of false.
    EXPECT_TRUE(script) << error;
    if (!script) return false;
    game::LevelManager* levels = game::LevelManager::instance.Get();
    EXPECT_NE(levels, nullptr);
    if (!levels || !levels->curLevelTrans()) return false;
    engine::GameObject& level = levels->curLevelTrans()->GetGameObject();
    engine::RectTransform* rect = level.GetRectTransform();
    const engine::Canvas* canvas = level.GetComponentInParent<engine::Canvas>(true);
    EXPECT_TRUE(rect && canvas);
    if (!rect || !canvas) return false;
    // Maps a point from the level's own space to the screen. It is used while the event list is
    // built, before the first frame is played, so the result is right only as long as the level
    // keeps its place and size during playback.
    auto screen = [&](engine::Vector2 p) {
      return canvas->RootCanvas().LocalToScreen(*rect).TransformPoint(p);
    };

    // An input event and the frame, counted from the start of playback, on which it is pushed.
    struct Due {
      long long frame;
      engine::InputEvent event;
    };
    std::vector<Due> due;
    // Rounds a script time to the nearest frame: with a step of 0.02 seconds, 0.5 seconds is frame
    // 25.
    auto frameOf = [](double t) { return std::llround(t / kDt); };
    for (const auto& a : script->actions) {
      const long long f = frameOf(a.t);
      using K = game::replay::ActionKind;
      switch (a.kind) {
        case K::Down:
          due.push_back({f, engine::InputEvent::PointerDown(a.finger, screen(a.at))});
          break;
        case K::Move:
          due.push_back({f, engine::InputEvent::PointerMove(a.finger, screen(a.at))});
          break;
        case K::Up:
          due.push_back({f, engine::InputEvent::PointerUp(a.finger, screen(a.at))});
          break;
        case K::Tap:
          due.push_back({f, engine::InputEvent::PointerDown(a.finger, screen(a.at))});
          // Released one frame later, so at least one frame passes with the pointer down.
          due.push_back({f + 1, engine::InputEvent::PointerUp(a.finger, screen(a.at))});
          break;
        case K::Drag: {
          // A drag shorter than a frame still gets one move, so the pointer reaches its end point
          // before it is released.
          const long long moves = std::max<long long>(1, std::llround(a.seconds / kDt));
          due.push_back({f, engine::InputEvent::PointerDown(a.finger, screen(a.from))});
          for (long long k = 1; k <= moves; ++k) {
            // The share of the way covered after move k. With four moves from x = 100 to x = 200
            // the points are 125, 150, 175 and 200, so the last move lands on the end point.
            const float s = float(k) / float(moves);
            due.push_back({f + k, engine::InputEvent::PointerMove(
                                      a.finger, screen({a.from.x + (a.to.x - a.from.x) * s,
                                                        a.from.y + (a.to.y - a.from.y) * s}))});
          }
          // The release waits for the hold time but comes at least one frame after the last move.
          // A drag from frame 10 with four moves and no hold moves on frames 11 to 14 and is
          // released on 15.
          due.push_back({f + moves + std::max<long long>(1, std::llround(a.hold / kDt)),
                         engine::InputEvent::PointerUp(a.finger, screen(a.to))});
          break;
        }
        default:
          // Leaving out an action would only show up later as an unsolved level, so an unsupported
          // kind fails at once and names the script.
          ADD_FAILURE() << scriptName << ": this test plays pointer actions only";
          return false;
      }
    }
    // Expanding taps and drags can put events behind those of a later action, for example when two
    // fingers overlap. The sort is stable, so events of one frame keep their script order.
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) { return x.frame < y.frame; });
    // Taken once before playback, so success is looked for in the level the script was started on.
    const engine::Transform* live = levels->curLevelTrans();
    // One CorrectManager that reports success is enough, wherever it sits below the level.
    auto solved = [&] {
      for (const game::CorrectManager* c :
           live->GetGameObject().GetComponentsInChildren<game::CorrectManager>(true))
        if (c->isCorrect) return true;
      return false;
    };
    size_t next = 0;
    const long long last = due.empty() ? 0 : due.back().frame;
    // Runs two frames beyond the last event so the level can still react to the final release, and
    // stops as soon as it is solved, leaving later events unsent.
    for (long long frame = 0; frame <= last + 2 && !solved(); ++frame) {
      while (next < due.size() && due[next].frame <= frame) driver->Push(due[next++].event);
      driver->StepFrame();
    }
    return solved();
  }

  // Looks up the PayPal panel only. A result that is not null says the panel exists, not that it
  // is showing; Shown answers that, and callers check for null first.
  reward::RdmCollectRewardPanel* CollectPanel() {
    engine::GameObject* go =
        driver->engine.FindByPath("Canvas/RewardCollectLayer/RdmCollectRewardPanelPayPal");
    return go ? go->GetComponent<reward::RdmCollectRewardPanel>() : nullptr;
  }
  // There is one panel per currency with the currency at the end of its name, so this also catches
  // a reward offered in an unexpected currency.
  bool AnyCollectPanelShown() {
    for (const char* c : {"PayPal", "Amazon", "iPhone12"})
      if (Shown(std::string("Canvas/RewardCollectLayer/RdmCollectRewardPanel") + c)) return true;
    return false;
  }

  // The events the log service stored: name and the parameters of each record.
  std::multimap<std::string, nlohmann::json> StoredEvents() {
    // A multimap, because an event can be stored several times and tests check how often it came.
    std::multimap<std::string, nlohmann::json> events;
    for (const nlohmann::json& record : services->LogRecords()) {
      if (!record.contains("ev")) continue;
      // The parameters are JSON text inside a JSON record and need a second parse. The last
      // argument turns exceptions off, so malformed text gives a discarded value; a missing or
      // non-text field gives null.
      nlohmann::json value = record.contains("value") && record["value"].is_string()
                                 ? nlohmann::json::parse(record["value"].get<std::string>(), nullptr, false)
                                 : nlohmann::json();
      events.emplace(record["ev"].get<std::string>(), std::move(value));
    }
    return events;
  }
  // Steps game time (uploads, their cool-down) until the log service holds `event`.
  std::multimap<std::string, nlohmann::json> StepUntilStored(const std::string& event) {
    std::multimap<std::string, nlohmann::json> events;
    // At most twelve rounds of five seconds, one minute of game time. The last set read is
    // returned even if the event never came, so callers check the count themselves.
    for (int i = 0; i < 12; ++i) {
      events = StoredEvents();
      if (events.count(event)) break;
      driver->StepSeconds(5.0);
    }
    return events;
  }

  // Keeps a screenshot of the current frame under TP_KEEP_SHOTS when set.
  void Shot(const std::string& name) { EXPECT_GT(fs::file_size(MainSceneE2e::Shot(name)), 1000u); }
};

// Follows one amount from the offer to the end: the panel's text, the SDK's total, the game's
// balance, the displayed balance and the wallet label must all agree with it.
TEST_F(RewardModeE2e, OpensWithDefaultRulesAndTheFreeRewardOfASolvedLevelIsCollected) {
  StartLogService();
  StartRedeemService(kRoot / "server" / "redeem" / "rules");
  StartGame();
  ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_OPEN);
  EXPECT_TRUE(reward::RdmSdkManager::IsFxOpen());
  ASSERT_TRUE(WaitUntilLoaded());
  // The first opening shows the PayPal wallet over the level; the player closes it.
  const std::string firstWallet = "Canvas/RewardCollectLayer/RedeemLayer/RdmWalletDetailPanelPayPal";
  ASSERT_TRUE(Shown(firstWallet));
  driver->engine.FindByPath(firstWallet + "/Back/TopLayout/CloseBtn")
      ->GetComponent<engine::Button>()
      ->Press();
  driver->StepSeconds(0.6);
  // The wallet lies over the level, so it has to be gone before the replay sends pointer input.
  ASSERT_FALSE(Shown(firstWallet));

  ASSERT_TRUE(SolveByReplay("level01_solve.json"));
  // The pass panel comes two seconds after the success; level 1 asks for the free reward.
  ASSERT_TRUE(driver->StepUntil([&] { return AnyCollectPanelShown(); }, int(4.0 / kDt)));
  // In the open mode this panel takes the place of the plain one, so exactly one of the two may
  // show.
  EXPECT_TRUE(Shown("Canvas/AmazonPassPanel"));
  EXPECT_FALSE(Shown("Canvas/GamePassPanel"));
  reward::RdmCollectRewardPanel* panel = CollectPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Shown("Canvas/RewardCollectLayer/RdmCollectRewardPanelPayPal"));
  EXPECT_EQ(panel->EventName(), reward::RdmEventName::FreePP);
  // A copy, so the checks after collecting still use the amount that was offered.
  const RdmNS::CanShowResult offer = panel->Offer();
  EXPECT_TRUE(offer.canShow) << offer.reason;
  EXPECT_EQ(offer.pickCondition, RdmNS::PickCondition::direct);
  // The shipped PayPal cash rule pays between 5 and 10 below a total of 50.
  EXPECT_GE(offer.value, 5.0f);
  EXPECT_LE(offer.value, 10.0f);
  ASSERT_NE(panel->PayPalPointNumberText(), nullptr);
  // The label may carry more than the number, so the formatted amount is searched for in it.
  EXPECT_NE(
      panel->PayPalPointNumberText()->text.find(reward::CurrencyManager::CovertToDisplayString(offer.value)),
      std::string::npos)
      << panel->PayPalPointNumberText()->text;
  driver->StepSeconds(1.0);  // the pop transition
  Shot("reward_pass_and_collect");

  // Showing an offer pays nothing; the total is still zero until the button is pressed.
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash("PayPal"), 0.0f);
  ASSERT_TRUE(panel->NormalCollectBtnBtn.Get());
  panel->NormalCollectBtnBtn->Press();
  driver->StepFrame();
  // The SDK's stored total rises at once; the displayed balance follows as the coins land.
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash("PayPal"), offer.value);
  EXPECT_FLOAT_EQ(reward::CurrencyManager::GetCash(ui::CurrencyName::PayPal), offer.value);
  // Waits for exact equality, not closeness: the displayed balance has to end on the stored amount
  // itself.
  EXPECT_TRUE(driver->StepUntil(
      [&] { return reward::CurrencyManager::GetDisplayCash(ui::CurrencyName::PayPal) == offer.value; },
      int(6.0 / kDt)))
      << reward::CurrencyManager::GetDisplayCash(ui::CurrencyName::PayPal);
  // The coins fly to the HUD's wallet label, which shows while the mode is open and ends on the total.
  engine::GameObject* wallet = driver->engine.FindByPath("Canvas/HUD/WalletLabel");
  ASSERT_NE(wallet, nullptr);
  EXPECT_TRUE(wallet->ActiveInHierarchy());
  ASSERT_TRUE(reward::CurrencyCollectManager::Instance.Get());
  EXPECT_EQ(reward::CurrencyCollectManager::Instance->ppTweenTargetTrans.Get(), &wallet->GetTransform());
  engine::GameObject* walletText = driver->engine.FindByPath("Canvas/HUD/WalletLabel/WalletText");
  ASSERT_NE(walletText, nullptr);
  EXPECT_EQ(walletText->GetComponent<engine::Text>()->text,
            "$ " + reward::CurrencyManager::CovertToDisplayString(offer.value));

  // The reward SDK's open report reaches the log service through the ads SDK's uploads.
  auto events = StepUntilStored("rdm_status");
  ASSERT_EQ(events.count("rdm_open"), 1u);
  // The parameters arrive as text, so even the flag and the counter are compared with strings. The
  // default is an empty string, so a missing key fails the comparison and prints the record
  // instead of throwing.
  const nlohmann::json& open = events.find("rdm_open")->second;
  EXPECT_EQ(open.value("rdm_sdk_version", ""), RdmNS::RdmSdk::RDM_SDK_VERSION) << open.dump();
  EXPECT_EQ(open.value("is_open", ""), "True") << open.dump();
  EXPECT_EQ(open.value("open_times", ""), "1") << open.dump();
  EXPECT_EQ(events.count("rdm_status"), 1u);
  // Only a lower bound, unlike the two reports above, which must be stored exactly once.
  EXPECT_GE(events.count("game_start"), 1u);
}

// Solves the same level with the same script as the open case, so the difference in panels comes
// from the rule document.
TEST_F(RewardModeE2e, ClosedRulesShowThePlainPassPanelAndNoReward) {
  StartLogService();
  StartRedeemService(kRoot / "server" / "redeem" / "rules" / "closed");
  StartGame();
  ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_CLOSE);
  EXPECT_FALSE(reward::RdmSdkManager::IsFxOpen());
  ASSERT_TRUE(WaitUntilLoaded());

  ASSERT_TRUE(SolveByReplay("level01_solve.json"));
  ASSERT_TRUE(driver->StepUntil([&] { return Shown("Canvas/GamePassPanel"); }, int(4.0 / kDt)));
  // One more second after the pass panel, so a collect panel that followed it with a delay would
  // be seen by the checks below.
  driver->StepSeconds(1.0);
  Shot("closed_pass_panel");
  EXPECT_FALSE(Shown("Canvas/AmazonPassPanel"));
  EXPECT_FALSE(AnyCollectPanelShown());
  EXPECT_FALSE(Shown("Canvas/HUD/WalletLabel"));
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash("PayPal"), 0.0f);
  // The closing document is still reported, as not open, and no status follows.
  auto events = StepUntilStored("rdm_open");
  ASSERT_EQ(events.count("rdm_open"), 1u);
  EXPECT_EQ(events.find("rdm_open")->second.value("is_open", ""), "False");
  EXPECT_EQ(events.count("rdm_status"), 0u);
}

TEST_F(RewardModeE2e, RedeemServiceDownWithoutCachePlaysOnClosed) {
  StartLogService();
  // No redeem service is started here, so the address is set by hand, and before StartGame, so the
  // game asks it from the start.
  RdmNS::RdmSdk::SetSettings({"http://127.0.0.1:" + std::to_string(services->ClosedPort()), aesKey});
  StartGame();
  // A cached configuration could open the mode without the service, so the outcome below counts
  // only if there is none.
  ASSERT_FALSE(fs::exists(dir / "data" / "rdm_config.dat"));
  ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_CLOSE);
  // The failed request must not leave the player behind the loading screen.
  EXPECT_FALSE(Shown("Canvas/LoadingPanel"));

  ASSERT_TRUE(SolveByReplay("level01_solve.json"));
  ASSERT_TRUE(driver->StepUntil([&] { return Shown("Canvas/GamePassPanel"); }, int(4.0 / kDt)));
  EXPECT_FALSE(Shown("Canvas/AmazonPassPanel"));
  EXPECT_FALSE(AnyCollectPanelShown());
  // Next: level 2 comes up.
  engine::GameObject* next = driver->engine.FindByPath("Canvas/GamePassPanel/Back/NextBtn");
  ASSERT_NE(next, nullptr);
  next->GetComponent<engine::Button>()->Press();
  driver->StepSeconds(1.0);
  // The level number moves on, so normal play does not depend on the reward service.
  EXPECT_EQ(game::LevelManager::curLevelNum, 2);
}

// Reaches the bonus round through the panel's close handler and follows one box from the press to
// the stored total, this time for an offer that was not made by a solved level.
TEST_F(RewardModeE2e, ABonusBoxAsksTheBridgeAndItsCollectedRewardRaisesTheTotal) {
  StartLogService();
  StartRedeemService(kRoot / "server" / "redeem" / "rules");
  StartGame();
  ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_OPEN);
  ASSERT_TRUE(WaitUntilLoaded());

  // Level 4 was just solved: the pass panel's close leads into the bonus round before level 5.
  engine::Prefs::Shared().SetInt("savedLevelNum", 5);
  // The handler is called directly; the saved level number has to be set before it, since that is
  // what leads into the round.
  game::OrgUIManager::instance->onMergePanelCloseBtnClk();
  engine::GameObject* round = driver->engine.FindByPath("Canvas/BonusLevel");
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->ActiveSelf());
  auto* bonus = round->GetComponent<game::BounsLevel>();
  ASSERT_NE(bonus, nullptr);
  driver->StepSeconds(4.3);  // gathered, covered and dealt
  // The wanted box can lie at any place among the items, so it is found by its type. Items without
  // a BonusBox are passed over, and if several match, the last one is used.
  game::BonusBox* box = nullptr;
  for (const auto& item : bonus->nineItems)
    if (auto* b = item->GetGameObject().GetComponent<game::BonusBox>();
        b && b->currentBox == game::BoxType::PP1)
      box = b;
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetGameObject().GetComponent<engine::Button>(), nullptr);
  box->GetGameObject().GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(driver->StepUntil([&] { return AnyCollectPanelShown(); }, int(2.0 / kDt)));
  reward::RdmCollectRewardPanel* panel = CollectPanel();
  ASSERT_NE(panel, nullptr);
  // Shows that the offer was asked for under the box's own event and not under the free reward's.
  EXPECT_EQ(panel->EventName(), reward::RdmEventName::BoxPP1);
  const RdmNS::CanShowResult offer = panel->Offer();
  ASSERT_TRUE(offer.canShow) << offer.reason;
  EXPECT_GT(offer.value, 0.0f);
  driver->StepSeconds(1.0);
  Shot("bonus_box_collect");
  // Read here instead of assumed to be zero, so only the rise from this one box is checked.
  const float before = RdmNS::RdmApi::GetCash("PayPal");
  ASSERT_TRUE(panel->NormalCollectBtnBtn.Get());
  panel->NormalCollectBtnBtn->Press();
  driver->StepFrame();
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash("PayPal"), before + offer.value);
  EXPECT_TRUE(round->ActiveSelf()) << "the round stays open for more boxes";
}

}  // namespace
