// Restoring, advancing and creating levels; detecting success once.

#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <filesystem>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/shell/CorrectManager.h"
#include "engine/scene/ContentLibrary.h"
#include "game/shell/LevelManager.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// Supplies a level manager over generated templates. The live copy of a level is placed under
// parent, so tests read the outcome from its children; each BuildLevels call points parent at a
// new object.
class LevelManagerTest : public testing::ShellFixture {
 protected:
  // A scene with `count` level templates under an inactive holder, each holding a
  // CorrectManager with one object to hide ("Target"), and a manager over them.
  LevelManager* BuildLevels(int count) {
    engine::GameObject* holder = d.engine.CreateGameObject("Templates", nullptr, engine::TransformKind::Plain, false);
    parent = d.engine.CreateGameObject("LevelParent");
    engine::GameObject* managerObject = d.engine.CreateGameObject("LevelManager", nullptr, engine::TransformKind::Plain, false);
    auto* manager = managerObject->AddComponent<LevelManager>();
    for (int i = 1; i <= count; ++i) {
      engine::GameObject* level = d.engine.CreateGameObject("Level" + std::to_string(i), holder, engine::TransformKind::Plain, false);
      engine::GameObject* target = d.engine.CreateGameObject("Target", level);
      auto* correct = level->AddComponent<CorrectManager>();
      correct->disappearList = {engine::Handle<engine::GameObject>(target)};
      // The list counts from 0 while level numbers count from 1, so levels[0] is "Level1" and
      // levels[1] is "Level2".
      manager->levels.emplace_back(level);
    }
    manager->levelParent = engine::Handle<engine::GameObject>(parent);
    managerObject->SetActive(true);  // Awake sees the filled fields, as after a scene load
    return manager;
  }

  // Gives an empty string when no level is live. It looks at the first child only, so it depends
  // on a replaced copy leaving the parent at once.
  std::string LiveLevelName() const {
    return parent->GetTransform().ChildCount() ? parent->GetTransform().GetChild(0)->GetGameObject().Name() : "";
  }

  engine::GameObject* parent = nullptr;
};

// Valid numbers run from 1 to the level count, both included. With five levels a stored 5 is kept,
// while 6, 0 and -4 start over at 1 with a log line; an absent number also gives 1, but silently.
TEST_F(LevelManagerTest, RestoresTheSavedNumberAndStartsOverWhenItIsOutOfRange) {
  struct Case {
    std::optional<int> stored;
    int expected;
    bool warns;
  };
  for (const Case& c : {Case{std::nullopt, 1, false}, Case{3, 3, false}, Case{5, 5, false}, Case{0, 1, true},
                        Case{6, 1, true}, Case{-4, 1, true}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    prefs.DeleteAll();
    if (c.stored) prefs.SetInt("savedLevelNum", *c.stored);
    // The instance is static and the first manager keeps it, so it is cleared for the manager
    // built in this round to register.
    LevelManager::instance.Reset();
    engine::LogCapture log;
    LevelManager* manager = BuildLevels(5);
    EXPECT_EQ(LevelManager::instance.Get(), manager);
    EXPECT_EQ(LevelManager::levelTotalNum, 5);
    EXPECT_EQ(LevelManager::curLevelNum, c.expected);
    EXPECT_EQ(log.Contains("starting at level 1"), c.warns);
    manager->InstantiateNewLevel(99);  // the argument is ignored
    EXPECT_EQ(LiveLevelName(), "Level" + std::to_string(c.expected));
    // Destroyed without waiting for a frame, so the next round's manager does not meet this one.
    d.engine.DestroyImmediate(&manager->GetGameObject());
  }
}

TEST_F(LevelManagerTest, SecondManagerDoesNotReplaceTheFirst) {
  LevelManager* first = BuildLevels(2);
  BuildLevels(2);
  EXPECT_EQ(LevelManager::instance.Get(), first);
}

TEST_F(LevelManagerTest, AdvancingSavesAndWrapsAfterTheLastLevel) {
  LevelManager* manager = BuildLevels(3);
  // With three levels the count starts at 1 and goes 2, 3, then back to 1 and on to 2. Each step
  // is saved as part of Currect itself.
  const int expected[] = {2, 3, 1, 2};
  for (int next : expected) {
    manager->Currect();
    EXPECT_EQ(LevelManager::curLevelNum, next);
    EXPECT_EQ(prefs.GetInt("savedLevelNum"), next);
  }
}

TEST_F(LevelManagerTest, NewLevelReplacesTheLiveCopyWithoutTouchingTheTemplate) {
  LevelManager* manager = BuildLevels(2);
  manager->InstantiateNewLevel(1);
  engine::GameObject* first = manager->lastClonedLevel.Get();
  ASSERT_NE(first, nullptr);
  engine::Handle<engine::GameObject> firstHandle(first);
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_EQ(&manager->curLevelTrans()->GetGameObject(), first);

  // Currect only moves the number on; the live level changes when InstantiateNewLevel runs, which
  // takes the current number 2 and ignores its argument.
  manager->Currect();
  manager->InstantiateNewLevel(1);
  // The old copy is gone from the parent at once, the new one is the only child.
  EXPECT_EQ(parent->GetTransform().ChildCount(), 1u);
  EXPECT_EQ(LiveLevelName(), "Level2");
  d.StepFrame();
  EXPECT_FALSE(firstHandle.IsAlive());
  // The template still holds its authored state.
  EXPECT_TRUE(manager->levels[1]->FindChild("Target")->ActiveSelf());
}

TEST_F(LevelManagerTest, SuccessRunsOnceAdvancingBeforeThePassPanel) {
  testing::ControllerProbe* controller = AddController();
  // Starting on the last of three levels makes success wrap, so the saved number visibly changes
  // from 3 to 1.
  prefs.SetInt("savedLevelNum", 3);
  LevelManager* manager = BuildLevels(3);
  manager->InstantiateNewLevel(0);
  auto* correct = manager->lastClonedLevel->GetComponent<CorrectManager>();
  d.StepFrame();
  EXPECT_TRUE(controller->calls.empty());

  // Two passLevel calls and a satisfied list all signal success before the same frame, and
  // together they may run the success sequence only once.
  correct->passLevel();
  correct->passLevel();
  manager->lastClonedLevel->FindChild("Target")->SetActive(false);  // the list is satisfied as well
  d.StepFrame();
  // Fireworks first, then the number advances (wrapping 3 -> 1) and is saved, in this frame.
  EXPECT_EQ(controller->calls, std::vector<std::string>({"fireworks@3"}));
  EXPECT_EQ(prefs.GetInt("savedLevelNum"), 1);
  // A cleared flag marks the success as handled, which keeps later frames from running it again.
  EXPECT_FALSE(correct->flag);
  // The panel opens about two seconds after the fireworks: not yet after 1.9 s, but there once 0.2
  // s more have passed.
  d.StepSeconds(1.9);
  EXPECT_EQ(controller->calls.size(), 1u);
  d.StepSeconds(0.2);
  // The 1 in "pass@1" shows that the number had already moved on when the panel opened.
  EXPECT_EQ(controller->calls, std::vector<std::string>({"fireworks@3", "pass@1"}));
  // Waiting well past the delay would reveal a second panel or a second advance.
  d.StepSeconds(3.0);
  EXPECT_EQ(controller->calls.size(), 2u);
  EXPECT_EQ(LevelManager::curLevelNum, 1);
}

// A level is solved when all of disappearList is hidden or all of appearList is shown; neither
// list needs the other. In the first case A and B are hidden while D stays hidden, and that is
// enough.
TEST_F(LevelManagerTest, EitherListOnItsOwnSolvesTheLevel) {
  struct Case {
    bool hideAllDisappear;
    bool showAllAppear;
    bool solved;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
    engine::GameObject* level = d.engine.CreateGameObject("Level", nullptr, engine::TransformKind::Plain, false);
    engine::GameObject* a = d.engine.CreateGameObject("A", level);
    engine::GameObject* b = d.engine.CreateGameObject("B", level);
    engine::GameObject* c1 = d.engine.CreateGameObject("C", level, engine::TransformKind::Plain, false);
    engine::GameObject* c2 = d.engine.CreateGameObject("D", level, engine::TransformKind::Plain, false);
    auto* correct = level->AddComponent<CorrectManager>();
    correct->disappearList = {engine::Handle<engine::GameObject>(a), engine::Handle<engine::GameObject>(b)};
    correct->appearList = {engine::Handle<engine::GameObject>(c1), engine::Handle<engine::GameObject>(c2)};
    level->SetActive(true);
    a->SetActive(false);  // half of each list is never enough
    c1->SetActive(true);
    d.StepFrame();
    // flag stays true while the level is unsolved, so after the next frame it must be the opposite
    // of isCorrect.
    EXPECT_TRUE(correct->flag);
    if (c.hideAllDisappear) b->SetActive(false);
    if (c.showAllAppear) c2->SetActive(true);
    d.StepFrame();
    EXPECT_EQ(correct->isCorrect, c.solved);
    EXPECT_EQ(!correct->flag, c.solved);
    // Removes the solved level before its delayed steps run, so the cases do not overlap.
    d.engine.DestroyImmediate(level);
  }
}

// The steps add up to a timeline after success: hidden at 0.4 s, shown by 0.55 s, grown beyond its
// normal size at 0.95 s, and hidden again by 1.4 s.
TEST_F(LevelManagerTest, CorrectMarkShowsAfterHalfASecondAndHidesAfterItsAnimation) {
  engine::GameObject* level = d.engine.CreateGameObject("Level", nullptr, engine::TransformKind::Plain, false);
  engine::GameObject* mark = d.engine.CreateGameObject("Right", level, engine::TransformKind::Plain, false);
  auto* correct = level->AddComponent<CorrectManager>();
  correct->right = engine::Handle<engine::GameObject>(mark);
  level->SetActive(true);
  engine::LogCapture log;
  correct->passLevel();
  d.StepFrame();
  // A missing controller costs only the fireworks; the mark's sequence goes on regardless.
  EXPECT_TRUE(log.Contains("No game controller registered: ShowFireworks skipped"));
  d.StepSeconds(0.4);
  EXPECT_FALSE(mark->ActiveSelf());
  d.StepSeconds(0.15);
  EXPECT_TRUE(mark->ActiveSelf());
  d.StepSeconds(0.4);
  EXPECT_GT(mark->GetTransform().LocalScale().x, 1.0f);
  d.StepSeconds(0.45);
  EXPECT_FALSE(mark->ActiveSelf());
  // Hiding does not reset the scale, which stays at the animation's final 1.5.
  EXPECT_NEAR(mark->GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(LevelManagerTest, DestroyedLevelNeverOpensThePassPanel) {
  testing::ControllerProbe* controller = AddController();
  LevelManager* manager = BuildLevels(2);
  manager->InstantiateNewLevel(0);
  manager->lastClonedLevel->GetComponent<CorrectManager>()->passLevel();
  d.StepFrame();
  // The level goes away between the fireworks and the delayed panel, which cancels the panel. The
  // advance to level 2 was already saved on success and is kept.
  manager->DestroyOldLevel();
  d.StepSeconds(3.0);
  // The -1 appears because no number had been stored yet when the fireworks ran.
  EXPECT_EQ(controller->calls, std::vector<std::string>({"fireworks@-1"}));
  EXPECT_EQ(prefs.GetInt("savedLevelNum"), 2);
}

// A level folder read lazily: names at start, each file compiled only when its level is played;
// a file that does not load is skipped with one error line naming it.
TEST_F(LevelManagerTest, AFolderOfLevelsLoadsEachWhenPlayedAndSkipsABrokenFile) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("level-folder-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "prefabs" / "levels");
  std::ofstream(root / "prefabs" / "levels" / "level01.json") << R"({ "name": "First" })";
  // The unknown component type makes this file fail when it is compiled, while its name can still
  // be listed.
  std::ofstream(root / "prefabs" / "levels" / "level02.json") << R"({ "name": "Broken", "components": [ { "type": "NoSuchType" } ] })";
  std::ofstream(root / "prefabs" / "levels" / "level03.json") << R"({ "name": "Third" })";
  std::ofstream(root / "prefabs" / "levels" / "notes.txt") << "not a level";
  // The library has to exist before the manager is activated, since activation lists the level
  // folder through it.
  d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, root);

  parent = d.engine.CreateGameObject("LevelParent");
  engine::GameObject* managerObject = d.engine.CreateGameObject("LevelManager", nullptr, engine::TransformKind::Plain, false);
  auto* manager = managerObject->AddComponent<LevelManager>();
  manager->levelFolder = "prefabs/levels";
  manager->levelParent = engine::Handle<engine::GameObject>(parent);
  managerObject->SetActive(true);
  // The broken level counts too, because nothing has been opened yet; notes.txt does not. Entries
  // are relative to the content root and carry no extension.
  EXPECT_EQ(LevelManager::levelTotalNum, 3);
  EXPECT_EQ(manager->levelPrefabs,
            (std::vector<std::string>{"prefabs/levels/level01", "prefabs/levels/level02", "prefabs/levels/level03"}));

  manager->InstantiateNewLevel(1);
  EXPECT_EQ(LiveLevelName(), "First");
  manager->Currect();
  engine::LogCapture log;
  // The current number is 2, the broken file, so loading moves on to level 3 and saves that
  // number. The argument plays no part.
  manager->InstantiateNewLevel(2);
  EXPECT_EQ(LiveLevelName(), "Third");
  EXPECT_EQ(LevelManager::curLevelNum, 3);
  EXPECT_EQ(engine::Prefs::Shared().GetInt("savedLevelNum"), 3);  // a restart does not meet it again
  size_t errors = 0;
  // Each comparison adds 0 or 1, which counts the error records; only the one for the skipped file
  // is allowed.
  for (const engine::LogRecord& r : log.Records()) errors += r.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(log.Count("level02.json"), 1u);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace game
