// The contract every level script shares: success through the CorrectManager, the delayed
// success, the two delay facilities around a destroyed or deactivated level copy, and
// listeners on buttons that belong to the script.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/levels/CounterLevels.h"
#include "game/levels/SwapLevels.h"
#include "game/shell/LevelSet.h"
#include "tests/game/levels/LevelFixture.h"

namespace game {
namespace {

// A script with no behaviour of its own, to reach the base.
class Probe : public LevelScript {
 public:
  using LevelScript::AfterRoutine;
  using LevelScript::AfterTimer;
  using LevelScript::FlashAndRebuild;
  ObjectRef mark;
  std::string TypeName() const override { return "Probe"; }
};

using ContractTest = testing::LevelFixture<Probe>;

TEST_F(ContractTest, ShowCorrectReportsToTheManagerOnItsObjectOrDoesNothing) {
  Go();
  script->showCorrect();
  EXPECT_TRUE(script->passed);
  EXPECT_TRUE(Solved());

  auto* bare = d.engine.CreateGameObject("Bare")->AddComponent<Probe>();
  bare->showCorrect();  // no CorrectManager: no crash, nothing else
  EXPECT_TRUE(bare->passed);
}

TEST_F(ContractTest, ShowOkWaitsHalfASecondAndIsIgnoredWhileResettingOrPassed) {
  Go();
  script->reset = true;
  script->ShowOk();
  EXPECT_FALSE(script->passed);
  script->reset = false;
  script->ShowOk();
  EXPECT_TRUE(script->passed);  // set at once, so a second ShowOk is ignored
  d.StepSeconds(0.45);
  EXPECT_FALSE(Solved());
  d.StepSeconds(0.1);
  EXPECT_TRUE(Solved());
}

// The two facilities around a level copy that goes away: a timer outlives the copy and then
// does nothing; a routine dies unrun when its object is deactivated or destroyed.
TEST_F(ContractTest, TimersOutliveTheCopyAndDoNothingRoutinesDieWithIt) {
  Go();
  int timerRuns = 0, routineRuns = 0;
  script->AfterTimer(0.5, [&] { ++timerRuns; });
  script->AfterRoutine(0.5f, [&] { ++routineRuns; });
  level->SetActive(false);  // deactivated: the routine dies, the timer does not
  d.StepSeconds(0.6);
  EXPECT_EQ(timerRuns, 1);
  EXPECT_EQ(routineRuns, 0);

  level->SetActive(true);
  script->AfterTimer(0.5, [&] { ++timerRuns; });
  script->AfterRoutine(0.5f, [&] { ++routineRuns; });
  const size_t timers = d.engine.Timers().Count();
  d.engine.DestroyImmediate(level);
  EXPECT_EQ(d.engine.Timers().Count(), timers);  // the timer is still scheduled ...
  d.StepSeconds(0.6);
  EXPECT_EQ(timerRuns, 1);  // ... and fired without running the action
  EXPECT_EQ(routineRuns, 0);
}

// Levels left in the middle of a wrong-move flash: the timer-driven restore of Level026 finds
// its copy gone, and the routine-driven flash of Level035 dies with a deactivated copy.
using LeftMidRestore = testing::LevelFixture<Level026>;
TEST_F(LeftMidRestore, TheRestoreTimerFindsNothing) {
  script->wrong = Part("Wrong", {}, false);
  script->you = Part("You", {0, 0});
  script->youTar = Part("Target", {500, 0});
  Go();
  script->onImpTap();
  ASSERT_TRUE(script->wrong.Get()->ActiveSelf());
  const size_t timers = d.engine.Timers().Count();
  d.engine.DestroyImmediate(level);
  EXPECT_EQ(d.engine.Timers().Count(), timers);
  d.StepSeconds(1.2);  // fires on a destroyed copy: no access (ASan) and no crash
  EXPECT_EQ(d.engine.Timers().Count(), 0u);
}

using LeftMidFlash = testing::LevelFixture<Level035>;
TEST_F(LeftMidFlash, TheFlashRoutineDiesWithTheCopy) {
  engine::GameObject* error = Part("Error", {}, false);
  script->Error = error;
  Go();
  script->checkNum();  // 0 is wrong
  ASSERT_TRUE(error->ActiveSelf());
  level->SetActive(false);
  d.StepSeconds(0.3);
  level->SetActive(true);
  d.StepSeconds(0.3);
  EXPECT_TRUE(error->ActiveSelf()) << "the flash routine died with the deactivated copy";
}

// Flash and rebuild: the mark shows with the log line, and 1 s later the LevelSet on the
// script's parent replaces the playfield (and this script) with a fresh copy.
TEST_F(ContractTest, FlashAndRebuildReplacesThePlayfieldAfterOneSecond) {
  engine::RegisterType<Probe>("Probe");
  level->AddComponent<LevelSet>();
  engine::GameObject* playfield = d.engine.CreateGameObject("Playfield", level, engine::TransformKind::Rect);
  playfield->AddComponent<Probe>();
  Part("Wrong", {}, false, playfield);
  d.engine.DestroyImmediate(script);  // the root holds the LevelSet here, not a script
  Go();
  LevelSet* set = level->GetComponent<LevelSet>();
  engine::GameObject* live = set->curGame.Get();
  ASSERT_NE(live, nullptr);
  Probe* probe = live->GetComponent<Probe>();
  probe->mark = live->FindChild("Wrong");
  engine::LogCapture log;
  probe->FlashAndRebuild(probe->mark);
  EXPECT_TRUE(log.Contains("游戏结束"));
  EXPECT_TRUE(probe->reset);
  EXPECT_TRUE(Shown(probe->mark.Get()));
  d.StepSeconds(0.9);
  EXPECT_EQ(set->curGame.Get(), live);
  d.StepSeconds(0.3);
  ASSERT_NE(set->curGame.Get(), live);
  engine::GameObject* fresh = set->curGame.Get();
  EXPECT_FALSE(Shown(fresh->FindChild("Wrong")));
  EXPECT_FALSE(fresh->GetComponent<Probe>()->reset) << "a fresh copy of the script";
}

// Level40B subscribes itself to its buttons. Destroying the script first and clicking the
// button afterwards must not reach it; the button's other code listeners were removed.
class DialOwnershipTest : public testing::LevelFixture<Level40B> {
 protected:
  engine::Button* Key(const std::string& name, engine::Vector2 at) {
    auto* button = Part(name, at)->AddComponent<engine::Button>();
    return button;
  }
};

TEST_F(DialOwnershipTest, AScriptDestroyedFirstIsNeverCalledByItsButtons) {
  engine::Button* add = Key("Add", {-300, 0});
  int stale = 0;
  add->onClick.AddListener([&] { ++stale; });
  script->addBtn = add;
  script->subBtn = Key("Sub", {300, 0});
  script->NumText = Label("Num");
  Go();
  EXPECT_EQ(add->onClick.ListenerCount(), 1u) << "the earlier listener is removed";
  d.Tap(Window({-300, 0}));
  EXPECT_EQ(script->num, 2);
  EXPECT_EQ(stale, 0);

  d.engine.DestroyImmediate(script);
  EXPECT_EQ(add->onClick.ListenerCount(), 0u);
  d.Tap(Window({-300, 0}));  // reaches the button, not the destroyed script
  d.Tap(Window({300, 0}));
  d.StepFrame();
}

TEST_F(DialOwnershipTest, ButtonsDestroyedFirstLeaveTheScriptWhole) {
  engine::Button* add = Key("Add", {-300, 0});
  script->addBtn = add;
  script->NumText = Label("Num");
  Go();
  d.engine.DestroyImmediate(&add->GetGameObject());
  script->OnAdd();
  EXPECT_EQ(script->num, 2);
  d.engine.DestroyImmediate(level);  // the script goes after its button: nothing left to drop
  d.StepFrame();
}

}  // namespace
}  // namespace game
