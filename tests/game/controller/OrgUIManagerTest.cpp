// The main game controller on the real main scene: the key economy and the hint, rewarded
// videos for keys and skips, the pass panel after a success, rank titles and the progress bar,
// the switches that persist across a restart, and the bad-input paths of its stored state.

#include <cerrno>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/GestureSystem.h"
#include "engine/ui/Image.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SystemLanguage.h"
#include "game/shell/services/AudioManager.h"
#include "game/shell/services/VibratorManager.h"
#include "reward/currency/CurrencyManager.h"
#include "sdk/orvel/OrvelAnalytics.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game::testing {
namespace {

// Starts nothing by itself: each test calls Start(), so it can first seed the store, set a locale
// or capture the log.
class OrgUIManagerTest : public MainSceneFixture {};

TEST_F(OrgUIManagerTest, ANewPlayerStartsWithOneAndAHalfKeysAndTheFirstHintCostsThemAll) {
  Start();
  EXPECT_EQ(Text(controller->levelText), "Level 1");
  EXPECT_EQ(Text(controller->keyText), "X1.5");
  EXPECT_FALSE(LanguageManager::GetText(1, "Question").empty());
  EXPECT_EQ(Text(controller->questionText), LanguageManager::GetText(1, "Question"));
  // Press() calls the button directly, so it works while the loading screen still covers the HUD;
  // TapOn() would not get through yet.
  Press(controller->hintButton);
  EXPECT_TRUE(Shown(controller->tipPanel));
  EXPECT_EQ(Text(controller->tipNeedKeysText), "X1.5");
  EXPECT_EQ(Text(controller->tipText), "? ? ?");

  // The hint at level 1 costs 1.5 keys, exactly the starting balance, so an equal balance must be
  // enough and leaves 0.
  Press(controller->unlockHintButton);
  EXPECT_EQ(Text(controller->keyText), "X0");
  EXPECT_EQ(KeysStored(), "0");
  EXPECT_TRUE(controller->isUnlockTip);
  EXPECT_EQ(Text(controller->tipText), controller->tip);
  EXPECT_FALSE(controller->tip.empty());

  // A second press in the same level charges nothing and offers nothing.
  Press(controller->unlockHintButton);
  EXPECT_EQ(KeysStored(), "0");
  EXPECT_FALSE(Shown(controller->noKeyPnl));
  EXPECT_FALSE(controller->noKeyAD);

  // The unlocked hint offers no second unlock: the button reads "Unlocked" without a cost, also
  // when the panel opens again, until the next level.
  for (int open = 0; open < 2; ++open) {
    // The first pass checks the state right after the unlock, the second the state after the panel
    // was closed and opened again.
    EXPECT_FALSE(controller->unlockHintButton->interactable);
    EXPECT_EQ(controller->unlockHintButton->GetGameObject()
                  .FindChild("Label")
                  ->GetComponent<engine::Text>()
                  ->textKey,
              "Tip.Unlocked");
    EXPECT_FALSE(controller->tipNeedKeysText->GetGameObject().ActiveSelf());
    controller->ClosetipPanel();
    controller->ShowtipPanel();
  }
  // Loading the level data is what ends the unlocked state: the button can be pressed again and
  // its cost is back.
  controller->LoadGameData();
  EXPECT_TRUE(controller->unlockHintButton->interactable);
  EXPECT_TRUE(controller->tipNeedKeysText->GetGameObject().ActiveSelf());
}

// Services running on the shipped ports (a local play session) must not reach the tests: the
// game talks to a port that refuses connections.
TEST_F(OrgUIManagerTest, TheGameTalksToAPortThatRefusesConnectionsNotTheShippedServices) {
  Start();
  EXPECT_EQ(RdmNS::RdmSdk::Settings().baseUrl, RefusingLoopbackUrl());
  EXPECT_EQ(OrvelNS::OrvelAnalytics::instance.postUrl, RefusingLoopbackUrl() + "/logstores/sdklog/track");
  const std::string& url = RefusingLoopbackUrl();
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is what follows the last colon, so the URL must end in the port, with no path behind
  // it.
  addr.sin_port = htons(static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
  // A real connection attempt: comparing the settings alone would not show that nothing listens on
  // that port.
  EXPECT_NE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(errno, ECONNREFUSED);
  ::close(fd);
}

TEST_F(OrgUIManagerTest, TheLoadingScreenTakesTapsUntilItHasGoneThenTheHudAnswersThem) {
  Start();
  // A tap travels through the event system and hits whatever lies on top, here the loading screen,
  // so the hint button under it must not react.
  TapOn(controller->hintButton->GetGameObject());
  EXPECT_FALSE(Shown(controller->tipPanel));
  Step(4.0);
  TapOn(controller->hintButton->GetGameObject());
  EXPECT_TRUE(Shown(controller->tipPanel));
  TapOn(*Find("Canvas/TipPanel/Back/UnlockBtn"));
  EXPECT_EQ(Text(controller->keyText), "X0");
  TapOn(*Find("Canvas/TipPanel/Back/CloseBtn"));
  EXPECT_FALSE(Shown(controller->tipPanel));
}

TEST_F(OrgUIManagerTest, KeyAmountsAreShownInTheLanguagesNumberFormatAndStoredInvariant) {
  // The locale has to be in place before Start(), because the first texts are already checked in
  // French.
  SetLocaleProvider([] { return std::string("fr_FR"); });
  Start();
  EXPECT_EQ(Text(controller->levelText), "Niveau 1");
  EXPECT_EQ(Text(controller->keyText), "X1,5");
  controller->updateKeyNum(1.0f);
  EXPECT_EQ(Text(controller->keyText), "X2,5");
  // Only the display follows the language: the same 2.5 is shown with a comma and stored with a
  // point, so a saved balance does not depend on the language it was saved in.
  EXPECT_EQ(KeysStored(), "2.5");
  EXPECT_EQ(reward::CurrencyManager::CovertToDisplayString(12.5f), "12,50");
  // The fixture does not reset the provider, so without this the tests that follow in the same
  // process would run in French.
  SetLocaleProvider({});
}

// Follows one balance through three presses of the unlock button. The hint costs 2.5 keys and 2
// are stored, so the first press opens the no-key panel and arms noKeyAD. The second plays the
// video, which adds a key: 2 + 1 = 3. The third pays for the hint: 3 - 2.5 = 0.5.
TEST_F(OrgUIManagerTest, AtLevel41TooFewKeysOpenTheNoKeyPanelThenTheVideoThenTheHint) {
  Start([](engine::Prefs& p) {
    p.SetInt("savedLevelNum", 41);
    p.SetString("savedKeyNum", "2");
  });
  // Without enough levels UseLevelCount() would fall back to level 1, where the hint costs only
  // 1.5.
  UseLevelCount(60);
  WaitForVideo();
  Press(controller->hintButton);
  EXPECT_EQ(Text(controller->tipNeedKeysText), "X2.5");

  Press(controller->unlockHintButton);
  EXPECT_TRUE(Shown(controller->noKeyPnl));
  EXPECT_FALSE(platform::AdNetwork::Shared().FullScreen().showing);
  Press(controller->closeNoKeyPnl);  // closing keeps the video offer armed
  EXPECT_FALSE(Shown(controller->noKeyPnl));
  EXPECT_TRUE(controller->noKeyAD);

  Press(controller->unlockHintButton);
  WatchVideo();
  EXPECT_EQ(KeysStored(), "3");
  EXPECT_EQ(Text(controller->keyText), "X3");
  // The video pays a key and nothing more; the hint still has to be bought with another press.
  EXPECT_FALSE(controller->isUnlockTip);

  Press(controller->unlockHintButton);
  EXPECT_TRUE(controller->isUnlockTip);
  EXPECT_EQ(KeysStored(), "0.5");
}

TEST_F(OrgUIManagerTest, TheHintRevealsTheLevelMarkersOnlyInTheLastNineLevelsOfEachFifty) {
  struct Case {
    int level;
    bool reveals;
  };
  // The cases sit on both sides of each edge and fit "level % 50 is above 40": 40 and 50
  // (remainder 0) stay hidden, 41 and 49 reveal, and 91 leaves 41 and reveals again.
  for (Case c :
       {Case{40, false}, Case{41, true}, Case{45, true}, Case{49, true}, Case{50, false}, Case{91, true}}) {
    Start([&](engine::Prefs& p) {
      p.SetInt("savedLevelNum", c.level);
      p.SetString("savedKeyNum", "10");
    });
    // Captured only after Start(), so that a "show" logged while the scene loads cannot count as a
    // reveal.
    engine::LogCapture log;
    controller->UnlockHint();
    EXPECT_TRUE(log.Contains("UnlockTip")) << c.level;
    EXPECT_EQ(log.Contains("show"), c.reveals) << c.level;
    // Each case needs its own run, as the level is read from the store at the start. The data
    // folder stays the same, but the next seed overwrites both values.
    Shutdown();
  }
}

TEST_F(OrgUIManagerTest, AKeyBalanceSavedWithADecimalCommaIsReadAndRewrittenWithAPoint) {
  // Reading accepts the comma, and the next change of the balance writes it back with a point: 2.5
  // + 1 = "3.5".
  Start([](engine::Prefs& p) { p.SetString("savedKeyNum", "2,5"); });
  EXPECT_EQ(Text(controller->keyText), "X2.5");
  controller->updateKeyNum(1.0f);
  EXPECT_EQ(KeysStored(), "3.5");
  EXPECT_EQ(Text(controller->keyText), "X3.5");
}

TEST_F(OrgUIManagerTest, AnUnreadableKeyBalanceFallsBackToTheDefaultAndSaysWhere) {
  // The balance is read during Start(), so the capture has to be there first to see the complaint.
  engine::LogCapture log;
  Start([](engine::Prefs& p) { p.SetString("savedKeyNum", "lots"); });
  EXPECT_EQ(Text(controller->keyText), "X1.5");
  EXPECT_TRUE(log.Contains("\"savedKeyNum\": expected a decimal number, got \"lots\""));
}

TEST_F(OrgUIManagerTest, SkippingALevelNeedsAWatchedVideoAndShowsNoPassPanel) {
  Start();
  // Makes sure there is a level 2 to skip to.
  UseLevelCount(10);
  engine::GameObject* first = LevelManager::instance->lastClonedLevel.Get();
  ASSERT_NE(first, nullptr);
  // No video loaded yet: the press does nothing.
  ASSERT_FALSE(OrvelNS::RdmSdkAdvertisement::instance->HasRewardVideo());
  Press(controller->jumpButton);
  Step(0.2);
  EXPECT_EQ(SavedLevel(), 1);

  WaitForVideo();
  engine::LogCapture log;
  Press(controller->jumpButton);
  WatchVideo();
  // The skip leaves its own log line, which tells it from a level that was solved.
  EXPECT_TRUE(log.Contains("看视频跳过关卡"));
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Text(controller->levelText), "Level 2");
  EXPECT_NE(LevelManager::instance->lastClonedLevel.Get(), first);
  EXPECT_FALSE(Shown(controller->gamePassPanel));
}

TEST_F(OrgUIManagerTest, FingersPinnedWithCtrlClickAreLiftedWhenTheNextLevelOpens) {
  Start();
  UseLevelCount(10);
  auto& gestures = engine::GestureSystem::Of(driver->engine);
  // Until then the loading screen would take the taps, and no finger would rest on the level.
  Step(4.0);  // the loading screen has gone
  // Two fingers held on the level with the desktop substitute.
  driver->KeyDown(SDLK_LCTRL);
  driver->Tap({200, 900});
  driver->Tap({800, 900});
  driver->KeyUp(SDLK_LCTRL);
  driver->StepFrames(2);
  // The fingers stay down after the key is released. Without this check the zeros at the end could
  // pass with nothing ever pinned.
  ASSERT_EQ(gestures.PinnedCount(), 2);
  ASSERT_EQ(gestures.TouchCount(), 2);

  WaitForVideo();
  Press(controller->jumpButton);
  WatchVideo();
  ASSERT_EQ(SavedLevel(), 2);
  // One more frame after the level change before the fingers are counted.
  driver->StepFrame();
  EXPECT_EQ(gestures.PinnedCount(), 0);
  EXPECT_EQ(gestures.TouchCount(), 0);
}

TEST_F(OrgUIManagerTest, SolvingALevelShowsFireworksThenThePassPanelTwoSecondsLaterThenTheNextLevel) {
  // Level 11 is the last one with the first rank title, so solving it also shows that the pass
  // panel uses the new level, 12, for its title.
  Start([](engine::Prefs& p) { p.SetInt("savedLevelNum", 11); });
  UseLevelCount(20);
  engine::GameObject* level = LevelManager::instance->lastClonedLevel.Get();
  ASSERT_NE(level, nullptr);
  // What a level script does when its puzzle is solved.
  auto* correct = level->GetComponentInChildren<CorrectManager>();
  ASSERT_NE(correct, nullptr);
  correct->passLevel();
  driver->StepFrame();
  EXPECT_TRUE(Shown(controller->fireworks));
  // Progress is saved at once, not when the panel opens or the player moves on, so quitting during
  // the fireworks does not lose the level.
  EXPECT_EQ(SavedLevel(), 12);
  // With the 0.05 s frame above this is 1.85 s after the solve, still short of the two seconds;
  // the next 0.3 s bring it to 2.15 s.
  Step(1.8);
  EXPECT_FALSE(Shown(controller->gamePassPanel));
  Step(0.3);
  EXPECT_TRUE(Shown(controller->gamePassPanel));
  EXPECT_FALSE(Shown(controller->fireworks));
  EXPECT_FALSE(Shown(controller->amazon));  // the reward mode is closed in this build
  EXPECT_EQ(Text(controller->title), "Lv.2 Trainee");

  engine::LogCapture log;
  Press(controller->nextButton);
  driver->StepFrame();
  EXPECT_FALSE(Shown(controller->gamePassPanel));
  EXPECT_EQ(Text(controller->levelText), "Level 12");
  engine::GameObject* next = LevelManager::instance->lastClonedLevel.Get();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, level);
  EXPECT_TRUE(next->ActiveInHierarchy());
  EXPECT_EQ(controller->levelText->text, "Level 12");
  // Moving on with the next button also reaches the interstitial ad step, seen here by its log
  // line.
  EXPECT_TRUE(log.Contains("插页广告"));
}

TEST_F(OrgUIManagerTest, ThePassPanelsVideoButtonEarnsAKeyAndEntersTheNextLevel) {
  Start([](engine::Prefs& p) { p.SetInt("savedLevelNum", 3); });
  UseLevelCount(10);
  WaitForVideo();
  // Opens the panel without solving the level, so the key earned below comes from the video alone:
  // 1.5 + 1 = 2.5.
  controller->ShowGamePassPanel();
  ASSERT_TRUE(Shown(controller->gamePassPanel));
  engine::GameObject* before = LevelManager::instance->lastClonedLevel.Get();
  Press(controller->ADButton);
  WatchVideo();
  EXPECT_EQ(KeysStored(), "2.5");
  EXPECT_FALSE(Shown(controller->gamePassPanel));
  EXPECT_NE(LevelManager::instance->lastClonedLevel.Get(), before);
}

TEST_F(OrgUIManagerTest, EveryPassPanelSwapsTheNextAndVideoButtons) {
  Start();
  // Both positions are copied before the first panel, since each ShowGamePassPanel() exchanges
  // them: one call puts each button in the other's place, a second brings them back.
  const engine::Vector3 next = controller->nextButton->GetTransform().LocalPosition();
  const engine::Vector3 video = controller->ADButton->GetTransform().LocalPosition();
  // With equal x positions a missing swap would go unnoticed.
  ASSERT_NE(next.x, video.x);
  controller->ShowGamePassPanel();
  EXPECT_EQ(controller->nextButton->GetTransform().LocalPosition().x, video.x);
  EXPECT_EQ(controller->ADButton->GetTransform().LocalPosition().x, next.x);
  controller->ShowGamePassPanel();
  EXPECT_EQ(controller->nextButton->GetTransform().LocalPosition().x, next.x);
}

TEST_F(OrgUIManagerTest, RankTitlesFollowTheLevelNumberInStepsOfTwelve) {
  Start();
  // The titles fit n / 12 + 1, capped at 7: 11 / 12 = 0 gives Lv.1, 12 / 12 = 1 gives Lv.2, 83 /
  // 12 = 6 gives Lv.7, and 84 would give 8 but stays at Lv.7.
  const std::pair<int, const char*> cases[] = {
      {1, "Lv.1 Freshman"},    {11, "Lv.1 Freshman"},   {12, "Lv.2 Trainee"},    {23, "Lv.2 Trainee"},
      {24, "Lv.3 Beginner"},   {36, "Lv.4 Amateur"},    {48, "Lv.5 Skilled"},    {60, "Lv.6 Virtuoso"},
      {72, "Lv.7 Polyhistor"}, {83, "Lv.7 Polyhistor"}, {84, "Lv.7 Polyhistor"}, {500, "Lv.7 Polyhistor"}};
  for (auto [n, title] : cases) EXPECT_EQ(controller->RankTitle(n), title) << n;
}

TEST_F(OrgUIManagerTest, TheProgressBarShowsFourLabelsTheFillAndTheMarkOfTheLevelJustPassed) {
  Start();
  struct Row {
    int n;
    int firstLabel;
    float fill;
    int mark;  // -1: none
  };
  // A bar covers eight levels and n is the level to play next, so the one just passed is n - 1.
  // For n = 5 the labels are 2, 4, 6, 8; level 4 was passed, which is label 1, so mark 1 shows.
  // For n = 4 level 3 was passed, which has no label and so no mark. At n = 10 the labels move on
  // to 10, 12, 14, 16.
  const Row rows[] = {{1, 2, 0.0f, -1},   {2, 2, 0.0f, -1},  {3, 2, 0.1f, 0},   {4, 2, 0.2f, -1},
                      {5, 2, 0.35f, 1},   {7, 2, 0.7f, 2},   {8, 2, 0.8f, -1},  {9, 2, 1.0f, 3},
                      {10, 10, 0.0f, -1}, {11, 10, 0.1f, 0}, {17, 10, 1.0f, 3}, {18, 18, 0.0f, -1}};
  for (const Row& row : rows) {
    // The bar is computed from the stored level, so writing the preference is enough; no level has
    // to be loaded.
    prefs->SetInt("savedLevelNum", row.n);
    controller->showAmazonProgress();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Text(controller->amazonLevelTexts[i]), std::to_string(row.firstLabel + 2 * i)) << row.n;
    EXPECT_FLOAT_EQ(controller->amazonBar->fillAmount, row.fill) << row.n;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(controller->amazonCheckMarks[i]->ActiveSelf(), i == row.mark) << row.n << " mark " << i;
  }
  // Under the bar: the levels left to the next rank title.
  for (auto [n, text] : {std::pair{5, "7 more to Trainee"},
                         {12, "12 more to Beginner"},
                         {71, "1 more to Polyhistor"},
                         {72, "Top rank reached"}}) {
    // The count runs to the next multiple of twelve: 12 - 5 = 7, and 24 - 12 = 12 right after a
    // promotion. From 72 on no title is left.
    prefs->SetInt("savedLevelNum", n);
    controller->showAmazonProgress();
    EXPECT_EQ(Text(controller->amazonRankText), text) << n;
  }
}

TEST_F(OrgUIManagerTest, TheMergePanelClosingOpensTheBonusLevelOnlyOnMultiplesOfFive) {
  Start();
  UseLevelCount(20);
  auto* bonus = driver->engine.CreateGameObject("Bonus");
  bonus->SetActive(false);
  // Puts a plain object in the place of the scene's bonus level, so that only its active flag is
  // tested.
  controller->bonusLevel = engine::Handle<engine::GameObject>(bonus);
  for (auto [n, opens] : {std::pair{1, false}, std::pair{4, false}, std::pair{5, true}, std::pair{10, true},
                          std::pair{11, false}}) {
    // Hides it again, or the bonus opened for 5 would still be active when 10 and 11 are checked.
    bonus->SetActive(false);
    prefs->SetInt("savedLevelNum", n);
    engine::GameObject* before = LevelManager::instance->lastClonedLevel.Get();
    controller->onMergePanelCloseBtnClk();
    EXPECT_EQ(bonus->ActiveSelf(), opens) << n;
    // Exactly one of the two happens: either the bonus opens and the current level stays, or a new
    // level is created.
    EXPECT_EQ(LevelManager::instance->lastClonedLevel.Get() != before, !opens) << n;
  }
}

TEST_F(OrgUIManagerTest, TheSettingsBoxPopsOpenAndShrinksAwayBeforeThePanelHides) {
  Start();
  Press(controller->setBtn);
  engine::GameObject* box = controller->setBG->FindChild("SetBG");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Shown(controller->setBG));
  // The opening tween starts from 0.4 within the press itself, before any frame is stepped.
  EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().x, 0.4f);
  Step(0.35);
  EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().x, 1.0f);
  PressAt("Canvas/SetPanel/SetBG/CloseBtn");
  // The panel must outlive the click while the box shrinks: still shown after 0.1 s, hidden by
  // 0.25 s.
  Step(0.1);
  EXPECT_TRUE(Shown(controller->setBG));
  Step(0.15);
  EXPECT_FALSE(Shown(controller->setBG));
}

TEST_F(OrgUIManagerTest, VibrationAndSoundSwitchesSurviveARestart) {
  Start();
  // The `close` object is the mark for vibration being off, so it is hidden for a new player.
  EXPECT_FALSE(Shown(controller->close));
  EXPECT_TRUE(VibratorManager::VibratorEnable());
  Press(controller->vibrateButton);
  EXPECT_TRUE(Shown(controller->close));
  EXPECT_FALSE(VibratorManager::VibratorEnable());
  Press(controller->setBtn);
  PressAt("Canvas/SetPanel/SetBG/SoundOnBtn");  // mutes
  EXPECT_EQ(prefs->GetInt("MUTE", 0), 1);

  Restart();
  EXPECT_TRUE(Shown(controller->close));
  EXPECT_FALSE(VibratorManager::VibratorEnable());
  EXPECT_EQ(prefs->GetInt("vibrate", -1), 0);
  // Fetched only after the restart, because Shutdown() destroyed the objects of the first run.
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->isMute());
  EXPECT_FALSE(Find("Canvas/SetPanel/SetBG/SoundOnBtn")->ActiveSelf());
  EXPECT_TRUE(Find("Canvas/SetPanel/SetBG/SoundOffBtn")->ActiveSelf());

  // Switching back on shows that the restored state can still be changed and is not merely
  // displayed.
  Press(controller->vibrateButton);
  EXPECT_FALSE(Shown(controller->close));
  EXPECT_TRUE(VibratorManager::VibratorEnable());
}

TEST_F(OrgUIManagerTest, AMalformedTextTableStopsTheStartAndShowsTheErrorOnScreen) {
  const std::filesystem::path root = DataDir() / "content";
  std::filesystem::create_directories(root / "Xml");
  // The title table is the shipped one, so the only malformed table is XmlData, whose level id "x"
  // is not a number.
  std::filesystem::copy_file(std::filesystem::path(TP_SOURCE_DIR) / "content/Xml/XmlTitelData.xml",
                             root / "Xml/XmlTitelData.xml");
  std::ofstream(root / "Xml/XmlData.xml")
      << "<Messages><Level id=\"x\"><Question etext=\"?\"/></Level></Messages>";
  // Has to come before Start(), which reads the tables; the fixture's destructor sets the root
  // back.
  SetTextResourceRoot(root);
  Start();
  EXPECT_TRUE(Shown(controller->errorPanel));
  EXPECT_NE(Text(controller->errorText).find("XmlData"), std::string::npos) << Text(controller->errorText);
  // The start stops before any level is created, yet the controller exists, as Start() asserts,
  // and can show the error.
  EXPECT_EQ(LevelManager::instance->lastClonedLevel.Get(), nullptr);
}

}  // namespace
}  // namespace game::testing
