/*
 * Drives the reward bridge from attribution to the offers it makes and checks what reaches the
 * SDK, the panels and the stores. Open answers attribution, the SDK fetches its configuration, and
 * the bridge then schedules reminders, runs the open callback and may show the wallet. After that
 * an offer is either shown on a collect panel or paid out at once, depending on its rule. Hooks
 * stand between the bridge and the user interface, so tests fill them with counters and recorders.
 * NewRun repeats the start with the stored preferences and files kept.
 */
#include "reward/currency/RdmSdkManager.h"

#include "game/shell/controller/RdmSdkManager.h"

#include "engine/render/Display.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "game/shell/UiText.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "ui/UIPanel.h"
#include "RewardTestSupport.h"

namespace reward {
namespace {

using test::FakeCoinLayer;
using test::RewardFixture;
using ui::CurrencyName;

class RdmSdkManagerTest : public RewardFixture {
 protected:
  // One collect panel per currency, handed out through the bridge's hook.
  void AddCollectPanels() {
    // The enum value is used as the index into panels, so the three currencies must stay numbered
    // 0 to 2. Tests rely on this when they use panels[0] for PayPal and panels[1] for Amazon.
    for (auto c : {CurrencyName::PayPal, CurrencyName::Amazon, CurrencyName::iPhone12}) {
      engine::GameObject* go = driver.engine.CreateGameObject(std::string("Collect") + std::string(ui::CurrencyNameText(c)),
                                                              nullptr, engine::TransformKind::Rect, false);
      panels[static_cast<int>(c)] = go->AddComponent<ui::UIPanel>();
    }
    // Counting the requests lets a test prove that no panel was even asked for, which a hidden
    // panel alone would not show.
    RdmSdkManager::GetHooks().collectPanelProvider = [this](CurrencyName c) {
      ++panelRequests;
      return panels[static_cast<int>(c)];
    };
  }
  // The bridge opens a panel with the event at Args[0] and the result at Args[1]. A changed order
  // or type makes at() or any_cast throw, so the test fails here.
  const RdmNS::CanShowResult& ShownResult(CurrencyName c) {
    return std::any_cast<const RdmNS::CanShowResult&>(panels[static_cast<int>(c)]->Args.at(1));
  }

  ui::UIPanel* panels[3] = {};
  int panelRequests = 0;
};

TEST_F(RdmSdkManagerTest, AttributionStartsTheSdkWithTheNetworkAsChannel) {
  CreateManagers();
  EXPECT_FALSE(RdmSdkManager::IsFxOpen());
  EXPECT_EQ(RdmSdkManager::CurrentStatus(), RdmNS::RdmStatus::NOT_INIT);
  Open("Facebook Ads");
  EXPECT_EQ(RdmSdkManager::CurrentStatus(), RdmNS::RdmStatus::RDM_OPEN);
  auto posts = transport->To("/mulitConfigV2");
  ASSERT_EQ(posts.size(), 1u);
  // The request body is encrypted too, with the same key as the answer, so it must be decrypted
  // before the channel can be read.
  auto body = nlohmann::json::parse(engine::crypto::DecryptFromBase64(posts[0]->body, test::kKey).bytes);
  EXPECT_EQ(body["channel"], "Facebook Ads");
  EXPECT_TRUE(capture.Contains("===>RdmOpenSuccess"));
  ASSERT_TRUE(bridge->Config());
  EXPECT_EQ(bridge->Config()->GetAllCurrency().size(), 3u);
}

TEST_F(RdmSdkManagerTest, StartUpConnectsTheRewardSdkToTheAdsSdk) {
  CreateManagers();
  driver.StepFrame();  // Start
  // The log switch follows the ads SDK's debug flag whenever it is asked. A value copied once at
  // start would miss one of these two changes.
  OrvelNS::OrvelBase::debug = true;
  EXPECT_TRUE(RdmNS::RdmLogSwitch::IsOn());
  OrvelNS::OrvelBase::debug = false;
  EXPECT_FALSE(RdmNS::RdmLogSwitch::IsOn());
  ASSERT_TRUE(OrvelNS::RdmSdkAdvertisement::watchedVideoCounter);
  const int before = RdmNS::RdmApi::GetShowAdNumber();
  // The counter installed by the bridge feeds the reward SDK's own number of shown ads. Only the
  // difference is compared, so an earlier count does not matter.
  OrvelNS::RdmSdkAdvertisement::watchedVideoCounter();
  EXPECT_EQ(RdmNS::RdmApi::GetShowAdNumber(), before + 1);
}

TEST_F(RdmSdkManagerTest, AFailedStartIsLoggedAndTheModeStaysClosed) {
  // This replaces the answers set in SetUp, so the configuration request is refused as well.
  transport->responder = [](const RdmNS::test::SentRequest&) { return std::optional(RdmNS::test::Refused()); };
  CreateManagers();
  OrvelNS::AttributionInfo info;
  info.network = "organic";
  // Attribution is given directly because the Open helper would fail the test when the mode does
  // not open.
  bridge->GetAttribution(info);
  // The limit is 60 * 40 = 2400 frames, against 30 in Open, because giving up may take much longer
  // than opening.
  ASSERT_TRUE(driver.StepUntil([] { return RdmSdkManager::CurrentStatus() == RdmNS::RdmStatus::RDM_CLOSE; },
                               60 * 40));
  EXPECT_TRUE(capture.Contains("rd is open fail with msg: "));
  EXPECT_FALSE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, RdmEventName::PassPP, nullptr));
  // Reminders belong to an opened mode, so a failed start must leave none behind.
  EXPECT_TRUE(platform::LocalNotificationService::Scheduled().empty());
}

TEST_F(RdmSdkManagerTest, EventAndCurrencyTextsReachTheSdkExactly) {
  AddCollectPanels();
  Open();
  struct Case {
    CurrencyName currency;
    RdmEventName event;
    bool canShow;
  } cases[] = {
      {CurrencyName::PayPal, RdmEventName::PassPP, true},
      {CurrencyName::Amazon, RdmEventName::Level2AM, true},
      {CurrencyName::iPhone12, RdmEventName::iP1, true},
      {CurrencyName::PayPal, RdmEventName::FreePP, false},  // configured as "freePP"
      {CurrencyName::Amazon, RdmEventName::FlyAm, false},   // configured as "FlyAM"
      {CurrencyName::PayPal, RdmEventName::Level2AM, false},  // another currency's rule
  };
  // Names are compared letter by letter and within one currency: "FreePP" does not match the
  // configured "freePP", and Level2AM is no offer for PayPal although Amazon has it.
  for (const auto& c : cases) {
    RdmNS::CanShowResult r = RdmSdkManager::GetCanShowResult(c.currency, c.event);
    EXPECT_EQ(r.canShow, c.canShow) << RdmEventNameText(c.event) << " " << r.reason;
    if (c.canShow) EXPECT_EQ(r.currency, std::string(ui::CurrencyNameText(c.currency)));
  }
  EXPECT_TRUE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::Amazon, RdmEventName::Level2AM, nullptr));
  EXPECT_TRUE(panels[1]->isShowIng);
  EXPECT_EQ(std::any_cast<RdmEventName>(panels[1]->Args.at(0)), RdmEventName::Level2AM);
  // The rule's "double" in the configuration reaches the panel as doubleRule, inside the result
  // passed along with the event.
  EXPECT_EQ(ShownResult(CurrencyName::Amazon).pickCondition, RdmNS::PickCondition::doubleRule);
  EXPECT_FALSE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::Amazon, RdmEventName::FlyAm, nullptr));
}

TEST_F(RdmSdkManagerTest, FirstOpeningEverShowsTheWalletOnceAfterTheEntryCentre) {
  std::vector<std::string> order;
  // The hooks are set again for the second run. Its single "open callback" entry also shows that
  // the callback registered in the first run is gone by then.
  auto hook = [&] {
    RdmSdkManager::GetHooks().showRewardEntryCentre = [&] { order.push_back("entry"); };
    RdmSdkManager::GetHooks().showWalletPanel = [&](CurrencyName c) {
      order.push_back(std::string("wallet ") + std::string(ui::CurrencyNameText(c)));
      return true;
    };
    // The text includes the number of reminders, so the expected order also proves that all five
    // were scheduled before the callback ran.
    RdmSdkManager::OnRdmOpen([&] {
      order.push_back("open callback, " +
                      std::to_string(platform::LocalNotificationService::Scheduled().size()) + " reminders");
    });
  };
  hook();
  Open();
  EXPECT_EQ(order, (std::vector<std::string>{"entry", "open callback, 5 reminders", "wallet PayPal"}));
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 1);

  order.clear();
  // The preferences survive NewRun, so FirstOpenRdm is still 1 and the second opening leaves the
  // wallet out.
  NewRun();
  hook();
  Open();
  EXPECT_EQ(order, (std::vector<std::string>{"entry", "open callback, 5 reminders"}));
}

// A wallet that could not be shown does not spend the first opening: the next run shows it.
TEST_F(RdmSdkManagerTest, UnsetHooksAreLoggedNoOpsAndAnUnshownWalletIsNotSpent) {
  Open();
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 0);
  NewRun();
  RdmSdkManager::GetHooks().showWalletPanel = [](CurrencyName) { return false; };
  Open();
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 0);
  NewRun();
  int shown = 0;
  // The increment makes this true from the first call, so the hook counts and reports success in
  // one step.
  RdmSdkManager::GetHooks().showWalletPanel = [&](CurrencyName) { return ++shown > 0; };
  Open();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstOpenRdm"), 1);
  // The entry centre hook is unset in all three runs, which gives three messages. The wallet gives
  // two: one run without a hook and one whose hook returns false.
  EXPECT_EQ(capture.Count("RdmSdkManager: reward entry centre not available"), 3u);
  EXPECT_EQ(capture.Count("RdmSdkManager: PayPal wallet panel not available"), 2u);
}

// The level flow reaches the reward mode through the game shell's door; with the bridge up it
// answers from the bridge, and after the bridge is gone the door is closed again.
TEST_F(RdmSdkManagerTest, TheGameShellDoorForwardsToTheBridgeWhileItExists) {
  AddCollectPanels();
  Open();
  EXPECT_TRUE(game::RdmSdkManager::IsFxOpen());
  // The event goes in as the game shell's RdmEventName and must be stored in the panel as the
  // bridge's type, or the any_cast below would throw.
  EXPECT_TRUE(game::RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, game::RdmEventName::PassPP, nullptr));
  EXPECT_TRUE(panels[0]->isShowIng);
  EXPECT_EQ(std::any_cast<RdmEventName>(panels[0]->Args.at(0)), RdmEventName::PassPP);

  // The bridge is destroyed at once, without a frame step, so the door has to close immediately.
  // The bridge pointer must not be used after this.
  driver.engine.DestroyImmediate(&bridge->GetGameObject());
  EXPECT_FALSE(game::RdmSdkManager::IsFxOpen());
  EXPECT_FALSE(game::RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, game::RdmEventName::PassPP, nullptr));
}

TEST_F(RdmSdkManagerTest, ClosedModeReturnsFalseAndNeverRunsTheHideCallback) {
  AddCollectPanels();
  CreateManagers();
  int closedHides = 0, openHides = 0;
  // The mode is closed because attribution has not been answered. Both ways of handing over a hide
  // callback are tried, and both must drop it instead of keeping it for later.
  EXPECT_FALSE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, RdmEventName::PassPP, [&] { ++closedHides; }));
  RdmSdkManager::BindPanelHideAction([&] { ++closedHides; });
  EXPECT_EQ(panelRequests, 0);

  Open();
  // The open mode's own offer, hidden: only its callback runs, nothing stored while closed.
  ASSERT_TRUE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, RdmEventName::PassPP, [&] { ++openHides; }));
  panels[0]->Hide();
  // The frame gives the hide time to finish before the callbacks are counted.
  driver.StepFrame();
  EXPECT_EQ(openHides, 1);
  EXPECT_EQ(closedHides, 0);
}

TEST_F(RdmSdkManagerTest, TwoOffersBeforeAHideShowTheSecondAndRunOnlyItsCallbackOnce) {
  AddCollectPanels();
  Open();
  int first = 0, second = 0;
  ASSERT_TRUE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, RdmEventName::PassPP, [&] { ++first; }));
  RdmNS::RdmApi::CollectCash(ShownResult(CurrencyName::PayPal));  // the first offer taken: the total moves on
  // The same panel is used again, and the new callback takes the place of the first instead of
  // being added to it.
  ASSERT_TRUE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, RdmEventName::PassPP, [&] { ++second; }));
  EXPECT_EQ(panelRequests, 2);
  EXPECT_EQ(std::any_cast<RdmEventName>(panels[0]->Args.at(0)), RdmEventName::PassPP);
  panels[0]->Hide();
  // The second Hide must find nothing left to run, because the callback is used up by the first
  // one.
  panels[0]->Hide();
  driver.StepFrames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(RdmSdkManagerTest, NopopCollectsAtOnceWithCoinsAndShowsNoPanel) {
  AddCollectPanels();
  FakeCoinLayer layer;
  CurrencyCollectManager::SetCoinLayer(&layer);
  Open();
  int hides = 0;
  // SignPP has a "nopop" rule, so the reward is paid out straight away. The call still returns
  // true, which tells the caller that the offer was taken, not that a panel is open.
  ASSERT_TRUE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::PayPal, RdmEventName::SignPP, [&] { ++hides; }));
  EXPECT_EQ(panelRequests, 0);
  EXPECT_FLOAT_EQ(CurrencyManager::GetCash(CurrencyName::PayPal), 1.0f);
  ASSERT_EQ(layer.flights.size(), 1u);
  EXPECT_EQ(layer.flights[0].config.currencyName, CurrencyName::PayPal);
  for (int coin = 19; coin >= 0; --coin) layer.Land(coin);
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::PayPal), 1.0f);
  // No panel was opened, so none can be hidden and the hide callback never runs. A caller must not
  // wait for it after such an offer.
  EXPECT_EQ(hides, 0);
}

TEST_F(RdmSdkManagerTest, AFinishedVideoRunsTheRequestAndCountsOneWatchedVideo) {
  Open();
  int watched = 0, finished = 0;
  RdmSdkManager::GetHooks().addWatchVideoTask = [&](int n) { watched += n; };
  // An unfinished video neither counts nor pays.
  bridge->CollectAdFinish(false);
  EXPECT_EQ(watched, 0);
  bridge->CollectAdFinish(true);  // no request pending: still one video
  EXPECT_EQ(watched, 1);
  int stale = 0;
  // A reward left by an earlier ad request is set by hand, so the test can see it being dropped by
  // the new one.
  OrvelNS::RdmSdkAdvertisement::RewardAction = [&] { ++stale; };
  RdmSdkManager::TryToShowRewardVideo(RdmEventName::iPhoneRv, [&] { ++finished; });
  EXPECT_FALSE(OrvelNS::RdmSdkAdvertisement::RewardAction);  // an earlier pending reward is dropped
  EXPECT_TRUE(capture.Contains("RdmSdkManager: ad service not available"));
  // The missing ad service is only logged and the request stays stored, so a finished video still
  // runs it. Watched goes from 1 to 3, and finished reaches 2.
  bridge->CollectAdFinish(true);
  bridge->CollectAdFinish(true);  // not cleared after it runs
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(watched, 3);
  EXPECT_EQ(stale, 0);
}

TEST_F(RdmSdkManagerTest, ItemsAndCashOutValue) {
  struct Case {
    std::string firstValue;
    std::string cashOut;
  } cases[] = {{"1000", "10.00"}, {"5", "0.05"}, {"1999.9", "19.99"}};
  // The first case needs no NewRun because no managers exist yet. The later ones need it, as a
  // running SDK has already loaded its configuration.
  bool first = true;
  for (const auto& c : cases) {
    if (!first) NewRun();
    first = false;
    ServeConfig(test::DefaultConfig(c.firstValue));
    // A new run reads the cached configuration first; drop it so the served one counts.
    engine::DataFolder::Shared()->Remove("rdm_config.dat");
    Open();
    // The first item's value is divided by 100 and cut to two decimals, not rounded: 1999.9 gives
    // "19.99" and not "20.00".
    EXPECT_EQ(RdmSdkManager::PPCashOutValue(), c.cashOut) << c.firstValue;
  }
  EXPECT_FLOAT_EQ(RdmSdkManager::GetTargetValue(CurrencyName::Amazon), 5.0f);
  ASSERT_NE(RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, 1), nullptr);
  EXPECT_EQ(RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, 1)->name, "Card2");
  // A currency has two items, so the valid indexes are 0 and 1. Past the end or below zero the
  // answer is null and not an error.
  EXPECT_EQ(RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, 2), nullptr);
  EXPECT_EQ(RdmSdkManager::GetTargetRdmItem(CurrencyName::PayPal, -1), nullptr);
}

TEST_F(RdmSdkManagerTest, RatioIsComputedOnceForTheRun) {
  auto& display = engine::Display::Of(driver.engine);
  display.SetSize({1080, 1920});
  // The ratio is height over width: 1920 / 1080 = 1.778. The later size would give 2048 / 1536 =
  // 1.333, but the first value is kept until ResetForTests.
  EXPECT_NEAR(RdmSdkManager::Ratio(), 1.778f, 1e-3);
  display.SetSize({1536, 2048});
  EXPECT_NEAR(RdmSdkManager::Ratio(), 1.778f, 1e-3);
  RdmSdkManager::ResetForTests();
  EXPECT_NEAR(RdmSdkManager::Ratio(), 1.333f, 1e-3);
  EXPECT_LT(RdmSdkManager::Ratio(), 1.4f);
}

TEST_F(RdmSdkManagerTest, OpeningSchedulesTheFiveRemindersAndFocusMovesThem) {
  // The reminders' texts come from the UI text table, here in its English column.
  game::InstallUiTextResolver();
  game::LoadUiTexts("etext");
  Open();
  // Scheduled() gives a reference to the live list, so s also shows the reminders after the focus
  // change below.
  const auto& s = platform::LocalNotificationService::Scheduled();
  ASSERT_EQ(s.size(), 5u);
  struct Expected {
    const char* title;
    const char* text;
    const char* at;
  } expected[] = {
      {"Want more?", "Play more and get more!", "2026-03-04 08:15:00"},
      {"You are really close!", "Challenge yourself and win it!", "2026-03-04 12:15:00"},
      {"Come and win!", "You\u2019re really close to the end!", "2026-03-04 20:30:00"},
      {"Update reminder!", "More levels are coming! Don't forget to enter to challenge yourself.",
       "2026-03-05 20:30:10"},
      {"New levels are available!", "Checking update. Go to solve! How many time will you need for this?",
       "2026-03-09 20:30:00"},
  };
  // The days count from the clock's date, 22:00 in the fixture: the first three fall on the next
  // day, the fourth two days ahead and the fifth six days ahead.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s[i].id, i + 1);
    EXPECT_EQ(s[i].title, expected[i].title);
    EXPECT_EQ(s[i].text, expected[i].text);
    EXPECT_EQ(s[i].fireTime.ToString(), expected[i].at);
    EXPECT_FALSE(s[i].smallIcon.has_value());
    EXPECT_FALSE(s[i].largeIcon.has_value());
  }

  // The new clock reads 07:00 on the following day. The 08:15 reminder would still be ahead that
  // day, yet it moves to the day after, so only the date counts.
  platform::LocalClock::SetSource([] { return platform::LocalDateTime{2026, 3, 4, 7, 0, 0}; });
  driver.Focus(true);
  driver.StepFrame();
  // Regaining focus replaces the reminders under the same ids. Adding to them would leave ten.
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].id, 1);
  EXPECT_EQ(s[0].fireTime.ToString(), "2026-03-05 08:15:00");
  EXPECT_EQ(s[4].id, 5);
  EXPECT_EQ(s[4].fireTime.ToString(), "2026-03-10 20:30:00");

  // The stored file must match the list in memory, including the moved times and the non-ASCII
  // apostrophe.
  auto file = nlohmann::json::parse(
      engine::DataFolder::Shared()->ReadText(platform::LocalNotificationService::kScheduleFile).value());
  ASSERT_EQ(file["scheduled"].size(), 5u);
  EXPECT_EQ(file["scheduled"][2]["text"], "You\u2019re really close to the end!");
  EXPECT_EQ(file["scheduled"][2]["fireTime"], "2026-03-05 20:30:00");
}

}  // namespace
}  // namespace reward

namespace reward {
namespace {

TEST_F(RewardFixture, ManagersPrefabBringsUpTheBridgeAndTheCurrencyRecords) {
  // The component types are registered before the prefab that uses them is loaded.
  engine::RegisterSceneComponents();
  RegisterRewardCurrencyComponents();
  // The SDK object is added by hand beside the prefab, since the bridge needs it to open.
  driver.engine.CreateGameObject("RdmSdk")->AddComponent<RdmNS::RdmSdk>();
  const engine::Prefab* prefab = engine::ContentLibrary::Of(driver.engine).LoadPrefab("prefabs/reward/managers");
  ASSERT_NE(prefab, nullptr);
  engine::Instantiate(*prefab);
  ASSERT_TRUE(RdmSdkManager::Instance);
  ASSERT_TRUE(CurrencyCollectManager::Instance);
  // With bridge set, Open does not call CreateManagers, which would add a second set of managers
  // beside those from the prefab.
  bridge = RdmSdkManager::Instance.Get();
  for (auto c : {CurrencyName::PayPal, CurrencyName::Amazon, CurrencyName::iPhone12})
    EXPECT_EQ(CurrencyManager::GetCurrencyConfig(c).currencyName, c);
  EXPECT_EQ(CurrencyManager::GetCurrencyConfig(CurrencyName::iPhone12).collectSprite,
            "sprites/game/currency/phone_piece_small.svg");
  Open();
  EXPECT_TRUE(RdmSdkManager::TryToShowRewardPanel(CurrencyName::iPhone12, RdmEventName::iP1, nullptr));
  // iP1 is a "nopop" rule paying 2 and no coin layer is set, so the display balance is already
  // complete without a panel or landed coins.
  EXPECT_FLOAT_EQ(CurrencyManager::GetDisplayCash(CurrencyName::iPhone12), 2.0f);
}

}  // namespace
}  // namespace reward
