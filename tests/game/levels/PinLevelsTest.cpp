// The pin-and-coin scripts on a playfield played through a LevelSet: the coin rule in
// floating point, the person watch, one failure at a time, the rebuild back to the authored
// playfield without leaks, LevelP01's right pin and LevelP06's timers.

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TimerService.h"
#include "engine/tween/TweenManager.h"
#include "game/levels/LevelP01.h"
#include "game/levels/LevelP02.h"
#include "game/levels/LevelP03.h"
#include "game/levels/LevelP04.h"
#include "game/levels/LevelP05.h"
#include "game/levels/LevelP06.h"
#include "game/levels/LevelP07.h"
#include "game/levels/LevelP08.h"
#include "game/levels/LevelP09.h"
#include "game/levels/LevelP10.h"
#include "game/levels/LevelScriptComponents.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/LevelSet.h"
#include "game/toolkit/props/Coin.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using Make = std::function<PinLevel*(GameObject*)>;

// Wraps adding a script of type S in one common signature, so that tables of cases can list levels
// of different types and Build can take any of them. A test that needs extra elements passes its
// own lambda instead.
template <class S>
Make Maker() {
  return [](GameObject* go) -> PinLevel* { return go->AddComponent<S>(); };
}

// Level root (LevelSet) > Field: CorrectManager, the script, a wrong mark, `coinCount` coins
// in a Coins group, a hero on a floor, a girl, a water manager with one drop and one lava drop.
class PinLevelsTest : public testing::PropsFixture {
 protected:
  // Runs before any Build, so the script types are registered before a playfield that holds them
  // is created and copied.
  PinLevelsTest() { RegisterLevelScriptComponents(); }

  // Builds the authored playfield under an inactive root and activates it last, so that every
  // reference is set before anything wakes. The LevelSet then plays a copy: tests reach it through
  // Live() and Script(), while field and the script returned by make belong to the authored
  // original.
  void Build(const Make& make, int coinCount = 10) {
    root = d.engine.CreateGameObject("Level", canvas, engine::TransformKind::Rect, false);
    root->GetRectTransform()->sizeDelta = {1080, 1920};
    set = root->AddComponent<LevelSet>();
    field = d.engine.CreateGameObject("Field", root, engine::TransformKind::Rect);
    field->GetRectTransform()->sizeDelta = {1080, 1920};
    field->AddComponent<CorrectManager>();
    // make may add more elements to the field, as the LevelP01 tests do with their target and
    // gold.
    PinLevel* s = make(field);
    s->wrong = Element("Wrong", {0, 300}, {200, 200}, field);
    s->wrong.Get()->SetActive(false);
    Static("Floor", {0, -400}, {1000, 40}, nullptr, field);
    auto* group = d.engine.CreateGameObject("Coins", field, engine::TransformKind::Rect);
    for (int i = 0; i < coinCount; ++i) {
      // Ten coins run from x = -300 to x = 240 in steps of 60, which leaves a gap of 10 between
      // coins 50 wide.
      auto* c = Element("Coin", {-300.0f + 60.0f * static_cast<float>(i), 500}, {50, 50}, group);
      c->AddComponent<Coin>();
    }
    s->coins = group->AddComponent<Coins>();
    s->aimPeople = Hero("Hero", PeopleType::Chara, {-300, -300});
    s->girlPeople = Hero("Girl", PeopleType::Target, {300, -300});
    auto* water = d.engine.CreateGameObject("Water", field, engine::TransformKind::Rect);
    auto* waters = d.engine.CreateGameObject("Waters", water, engine::TransformKind::Rect);
    auto* rocks = d.engine.CreateGameObject("Rocks", water, engine::TransformKind::Rect);
    Drop(waters, {-100, 0});
    Drop(rocks, {100, 0});
    auto* manager = water->AddComponent<WaterManager>();
    manager->waterTran = waters;
    manager->rockTran = rocks;
    s->waterManager = manager;
    // The frame after activation gives the LevelSet its live copy, which the accessors below
    // depend on.
    root->SetActive(true);
    d.StepFrame();
  }
  // A character standing on the floor, walking off (its status None: it stays put).
  engine::Handle<People> Hero(const std::string& name, PeopleType type, Vector2 at) {
    // At y = -300 and 160 high, the character's lower edge is at -380, exactly the top of the
    // floor (-400 plus half of 40), so it neither drops nor overlaps.
    auto* go = Element(name, at, {100, 160}, field);
    go->AddComponent<engine::Rigidbody2D>()->constraints = engine::kFreezeRotation;
    go->AddComponent<engine::BoxCollider2D>();
    auto* p = go->AddComponent<People>();
    p->peopleType = type;
    p->curStatus = Status::None;
    return engine::Handle<People>(p);
  }

  // A rebuild replaces the copy, so a pointer taken from Live(), Script() or Group() must be
  // fetched again after it.
  GameObject* Live() const { return set->curGame.Get(); }
  // Gives null without a live copy, but Group() and IsShownWrong() dereference the result
  // unchecked and so need one.
  PinLevel* Script() const { return Live() ? Live()->GetComponent<PinLevel>() : nullptr; }
  Coins* Group() const { return Script()->coins.Get(); }
  bool Solved() const { return Live()->GetComponent<CorrectManager>()->isCorrect; }
  // A character of the live copy by name, whether or not the script references it.
  People* Person(const std::string& name) const {
    // Looks at the direct children of the copy only, which is where Hero places its characters.
    for (const auto& child : Live()->Children())
      if (child->Name() == name) return child->GetComponent<People>();
    return nullptr;
  }
  bool IsShownWrong() const { return Script()->wrong.Get()->ActiveSelf(); }
  // `n` coins counted as collected (index 1) or burnt (0), the rule run after each change as
  // the level data's coinNumChangeDo binding does.
  void Count(int n, int index) {
    for (int i = 0; i < n; ++i) {
      // Takes the first remaining coin each time, so n must not exceed the coins left in the
      // group: 2 burnt and then 8 collected use up all ten.
      Group()->RemoveCoin(Group()->coins.front().Get(), index);
      // The rule runs after every single coin, so a pass or a failure may come before the last of
      // the n coins is counted.
      Script()->_cheakCoin();
    }
  }
  static size_t Objects(const GameObject* go) {
    // Starts at 1 for the object itself and adds each subtree, so a childless object counts as 1.
    size_t n = 1;
    for (const auto& child : go->Children()) n += Objects(child.get());
    return n;
  }
  size_t Bodies() { return engine::PhysicsWorld::Of(d.engine).BodyCount(); }

  GameObject* root = nullptr;
  GameObject* field = nullptr;
  LevelSet* set = nullptr;
  engine::LogCapture log;
};

struct CoinCase {
  const char* name;
  Make make;
  // max is the number of coins built; the other two are how many of them are collected and burnt.
  int max, collected, burnt;
  // Both flags may be false, which stands for a level that is still undecided.
  bool passes, fails;
};

TEST_F(PinLevelsTest, CoinRuleComparesInFloatingPoint) {
  // The pairs enclose each limit: 8 of 10 (0.8) and 6 of 7 (about 0.857) pass while 7 of 10 and 5
  // of 7 (about 0.714) do not. Integer division would turn all four into 0. For losses, P06 and
  // P08 fail at 2 of 10 burnt, the others with a limit at 4 but not at 3.
  const CoinCase cases[] = {
      {"P02 8 of 10", Maker<LevelP02>(), 10, 8, 0, true, false},
      {"P02 7 of 10", Maker<LevelP02>(), 10, 7, 0, false, false},
      {"P02 6 of 7", Maker<LevelP02>(), 7, 6, 0, true, false},
      {"P02 5 of 7", Maker<LevelP02>(), 7, 5, 0, false, false},
      {"P02 has no loss limit", Maker<LevelP02>(), 10, 0, 9, false, false},
      {"P06 2 of 10 burnt", Maker<LevelP06>(), 10, 0, 2, false, true},
      {"P08 2 of 10 burnt", Maker<LevelP08>(), 10, 0, 2, false, true},
      {"P06 1 of 10 burnt", Maker<LevelP06>(), 10, 0, 1, false, false},
      {"P03 3 of 10 burnt", Maker<LevelP03>(), 10, 0, 3, false, false},
      {"P03 4 of 10 burnt", Maker<LevelP03>(), 10, 0, 4, false, true},
      {"P05 3 of 10 burnt", Maker<LevelP05>(), 10, 0, 3, false, false},
      {"P05 4 of 10 burnt", Maker<LevelP05>(), 10, 0, 4, false, true},
      {"P07 3 of 10 burnt", Maker<LevelP07>(), 10, 0, 3, false, false},
      {"P07 4 of 10 burnt", Maker<LevelP07>(), 10, 0, 4, false, true},
      {"P09 3 of 10 burnt", Maker<LevelP09>(), 10, 0, 3, false, false},
      {"P09 4 of 10 burnt", Maker<LevelP09>(), 10, 0, 4, false, true},
      {"P09 4 and 4 of 8, none left", Maker<LevelP09>(), 8, 4, 4, false, true},
      {"P09 5 and 3 of 8, none left", Maker<LevelP09>(), 8, 5, 3, true, false},
      {"P06 8 of 10 after 1 burnt", Maker<LevelP06>(), 10, 8, 1, true, false},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.make, c.max);
    // The burnt coins first where a pass is expected would fail P09 early: count the larger
    // side first so that the case reads as its totals.
    if (c.passes) {
      // With 1 burnt and 8 collected, the burnt coin is counted while the level is still
      // undecided; after the pass it could no longer affect the result.
      Count(c.burnt, Coins::kBurnt);
      Count(c.collected, Coins::kCollected);
    } else {
      Count(c.collected, Coins::kCollected);
      Count(c.burnt, Coins::kBurnt);
    }
    EXPECT_EQ(Solved(), c.passes);
    EXPECT_EQ(Script()->reset, c.fails);
    EXPECT_EQ(IsShownWrong(), c.fails);
    // From here until the next Build the set pointer refers to a destroyed object, so no accessor
    // may be used in between.
    d.engine.DestroyImmediate(root);
    d.StepSeconds(1.2);  // timers of the gone copy fire into nothing
  }
}

TEST_F(PinLevelsTest, SuccessHidesTheWaterAndLogsWhereTheLevelSaysSo) {
  Build(Maker<LevelP05>());
  Count(8, Coins::kCollected);
  EXPECT_TRUE(Solved());
  // The rule ran after each of the eight coins, yet the line is logged once, for the coin that
  // reached the limit.
  EXPECT_EQ(log.Count("--------->AAAAA"), 1u);
  EXPECT_FALSE(Script()->waterManager.Get()->waterTran.Get()->ActiveSelf());
  Count(2, Coins::kBurnt);  // after success nothing fails
  EXPECT_FALSE(Script()->reset);
}

TEST_F(PinLevelsTest, APersonDyingDuringACoinFailureStartsNoSecondFailure) {
  Build(Maker<LevelP06>());
  Count(2, Coins::kBurnt);
  ASSERT_TRUE(Script()->reset);
  EXPECT_FALSE(Script()->waterManager.Get()->waterTran.Get()->ActiveSelf()) << "water hidden at once";
  // Kept only to compare addresses after the rebuild; the object behind it is replaced by then.
  GameObject* first = Live();
  Script()->aimPeople.Get()->Die(1);
  // These are all the coins left, enough for a pass at 8 of 10 if the running failure did not
  // block it.
  Count(8, Coins::kCollected);  // no success during the display either
  // Several frames give the person watch every chance to see the dead hero and report a second
  // failure.
  d.StepFrames(10);
  EXPECT_EQ(log.Count("游戏结束"), 1u);
  EXPECT_FALSE(Solved());
  d.StepSeconds(1.0);
  EXPECT_NE(Live(), first) << "rebuilt once";
  EXPECT_FALSE(Script()->reset);
  // Longer than a whole display and rebuild, so a failure carried over into the fresh copy would
  // show as a second log line.
  d.StepSeconds(1.5);
  EXPECT_EQ(log.Count("游戏结束"), 1u) << "the fresh copy plays on";
}

TEST_F(PinLevelsTest, PersonWatchCoversTheGirlOnlyWhereTheLevelHasOne) {
  struct Case {
    const char* name;
    Make make;
    bool girlDies;
    bool fails;
    // P10 fails without the log line, so the expected count is kept apart from fails.
    size_t logged;
  };
  const Case cases[] = {
      {"P03 hero", Maker<LevelP03>(), false, true, 1},
      {"P04 girl", Maker<LevelP04>(), true, true, 1},
      {"P10 girl", Maker<LevelP10>(), true, true, 0},
      {"P10 hero", Maker<LevelP10>(), false, true, 0},
      {"P09 hero", Maker<LevelP09>(), false, true, 1},
      {"P02 has no watch", Maker<LevelP02>(), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture lives as long as the fixture, so lines from the previous case would otherwise be
    // counted again.
    log.Clear();
    Build(c.make);
    Person(c.girlDies ? "Girl" : "Hero")->Die(2);
    // The death is noticed by a watch that runs per frame, not by Die itself, so one frame has to
    // pass.
    d.StepFrame();
    EXPECT_EQ(Script()->reset, c.fails);
    EXPECT_EQ(log.Count("游戏结束"), c.logged);
    d.engine.DestroyImmediate(root);
    d.StepSeconds(1.2);
  }
}

TEST_F(PinLevelsTest, HeroMeetingTheGirlSolvesThroughTheBoundShowCorrectOnce) {
  Build(Maker<LevelP04>());
  // What the level data binds: the hero's SaveOneDo to showCorrect.
  Script()->aimPeople.Get()->SaveOneDo.AddListener(*Script(), [s = Script()] { s->showCorrect(); });
  Script()->_cheakCoin();  // no coin rule: nothing
  EXPECT_FALSE(Solved());
  Script()->aimPeople.Get()->SaveOneDo.Invoke();
  EXPECT_TRUE(Solved());
  EXPECT_FALSE(Script()->waterManager.Get()->rockTran.Get()->ActiveSelf());
  // This level does watch the girl, as the P04 case above shows, so only the earlier success keeps
  // her death from being a failure.
  Script()->girlPeople.Get()->Die(1);
  d.StepFrame();
  EXPECT_FALSE(Script()->reset) << "after success a death is no failure";
}

TEST_F(PinLevelsTest, RebuildRestoresTheAuthoredPlayfieldAndLeaksNothing) {
  // LevelP06 too: its clearing cancels every timer, the pending destruction of old copies included.
  const std::pair<const char*, Make> levels[] = {{"P03", Maker<LevelP03>()}, {"P06", Maker<LevelP06>()}};
  for (const auto& [name, make] : levels) {
    SCOPED_TRACE(name);
    log.Clear();
    Build(make);
    // Taken before the first rebuild, to compare with the hero of the last copy.
    const Vector2 heroAt = Anchored(&Script()->aimPeople.Get()->GetGameObject());
    auto rebuild = [this] {
      // P06 has already failed at the second burnt coin; the other two must not start another
      // failure, which the total of ten log lines confirms.
      Count(4, Coins::kBurnt);  // a failure in both
      // Moves the hero far from its authored place, so that finding it back there later proves a
      // fresh copy and not an untouched one.
      Script()->aimPeople.Get()->GetGameObject().GetRectTransform()->anchoredPosition = {0, 900};
      d.StepSeconds(1.3);  // the display, the rebuild and the old copy's destruction
    };
    // One rebuild runs before the baselines are taken, so that whatever the first one creates once
    // is not mistaken for a leak. The nine that follow must then leave every count unchanged.
    rebuild();
    const size_t objects = Objects(root), bodies = Bodies();
    const size_t timers = d.engine.Timers().Count();
    const size_t tweens = engine::TweenManager::Of(d.engine).ActiveCount();
    for (int i = 0; i < 9; ++i) rebuild();
    EXPECT_EQ(Objects(root), objects);
    EXPECT_EQ(Bodies(), bodies);
    EXPECT_EQ(d.engine.Timers().Count(), timers);
    EXPECT_EQ(engine::TweenManager::Of(d.engine).ActiveCount(), tweens);
    EXPECT_EQ(log.Count("游戏结束"), 10u);

    PinLevel* s = Script();
    EXPECT_EQ(Live()->Parent(), root);
    // The live copy must stay distinct from the template, or play would alter what later rebuilds
    // start from.
    EXPECT_NE(Live(), set->perfab.Get());
    EXPECT_FALSE(s->reset);
    EXPECT_FALSE(s->passed);
    EXPECT_FALSE(IsShownWrong());
    // Four coins were burnt before each rebuild, so a full group with zeroed counters can only
    // come from the authored state.
    EXPECT_EQ(Group()->GetMaxCount(), 10);
    EXPECT_EQ(Group()->currNum, 10);
    EXPECT_EQ(Group()->killNum, 0);
    EXPECT_EQ(Group()->collectNum, 0);
    EXPECT_FALSE(s->aimPeople.Get()->IsDie());
    EXPECT_EQ(s->aimPeople.Get()->GetGameObject().Parent(), Live())
        << "the references point into the fresh copy";
    EXPECT_NEAR(Anchored(&s->aimPeople.Get()->GetGameObject()).x, heroAt.x, 0.5f);
    EXPECT_TRUE(s->waterManager.Get()->waterTran.Get()->ActiveSelf());
    EXPECT_EQ(s->waterManager.Get()->curNum, 0);
    d.engine.DestroyImmediate(root);
    d.StepSeconds(1.2);
  }
}

TEST_F(PinLevelsTest, RightPinPulledTwiceSendsTheCoinsOnce) {
  LevelP01* s = nullptr;
  // The lambda fills the authored script, and s points to that one; the script being played is
  // fetched from Live() after Build.
  Build([&s, this](GameObject* go) {
    s = go->AddComponent<LevelP01>();
    s->aim = Element("Aim", {0, -600}, {150, 150}, go);
    for (int i = 0; i < 3; ++i)
      s->coinObjects.emplace_back(Element("Gold", {-200.0f + 200.0f * i, 600}, {60, 60}, go));
    return s;
  });
  auto* p = Live()->GetComponent<LevelP01>();
  ASSERT_NE(p, nullptr);
  p->_onRightPinDrag();
  d.StepSeconds(0.5);
  // The second pull comes while the first is still pending. A script that accepted both would send
  // each coin twice, giving six tweens instead of three.
  p->_onRightPinDrag();
  d.StepSeconds(0.35);  // 0.85 s after the first pull: on their way
  EXPECT_TRUE(p->coinObjects[0].Get()->ActiveSelf());
  EXPECT_EQ(engine::TweenManager::Of(d.engine).ActiveCount(), 3u) << "one flight per coin";
  // 1.15 s after the first pull the coins have arrived, are hidden, and the level is solved.
  d.StepSeconds(0.3);
  EXPECT_TRUE(Solved());
  for (const auto& c : p->coinObjects) EXPECT_FALSE(c.Get()->ActiveSelf());
  d.StepSeconds(1.0);
  EXPECT_EQ(engine::TweenManager::Of(d.engine).ActiveCount(), 0u) << "no second flight";
  // After the pass a hazard must not begin a reset, which would rebuild a solved level.
  p->Wrong();  // a hazard after the pass
  EXPECT_FALSE(p->reset);
}

TEST_F(PinLevelsTest, HazardFailureOfP01RebuildsAndTheRightPinWorksAgain) {
  Build([this](GameObject* go) {
    auto* s = go->AddComponent<LevelP01>();
    s->aim = Element("Aim", {0, -600}, {150, 150}, go);
    s->coinObjects.emplace_back(Element("Gold", {0, 600}, {60, 60}, go));
    return s;
  });
  Script()->Wrong();
  // Ignored because the first failure is still on display, hence the single log line below.
  Script()->Wrong();  // a second hazard during the display
  EXPECT_EQ(log.Count("游戏结束"), 1u);
  d.StepSeconds(1.2);
  auto* p = Live()->GetComponent<LevelP01>();
  // The flag that makes a second pull harmless must be clear in the fresh copy, or the pin would
  // stay dead after a failure.
  EXPECT_FALSE(p->_isRight);
  EXPECT_TRUE(p->coinObjects[0].Get()->ActiveSelf());
  p->_onRightPinDrag();
  d.StepSeconds(1.2);
  EXPECT_TRUE(Solved());
}

TEST_F(PinLevelsTest, P06CancelsEveryTimerWhenDisabled) {
  bool before = false;
  // Scheduled before Build, so it is pending while the authored playfield is hidden and would be
  // lost if that cancelled timers.
  d.engine.Timers().After(0.5, [&before] { before = true; });
  Build(Maker<LevelP06>());
  d.StepSeconds(0.6);
  EXPECT_TRUE(before) << "hiding the authored playfield at creation cancels nothing";
  bool fired = false;
  // This timer has nothing to do with the level; it shows that the script's disabling cancels
  // every timer of the engine and not just its own.
  d.engine.Timers().After(5.0, [&fired] { fired = true; });
  Count(2, Coins::kBurnt);
  d.StepSeconds(1.2);  // its own failure rebuild disables it
  EXPECT_FALSE(Script()->reset) << "the rebuild it was waiting for still happened";
  // 6.2 s have now passed since the 5 s timer was scheduled, so it would have fired had it
  // survived the rebuild.
  d.StepSeconds(5.0);
  EXPECT_FALSE(fired);
  d.engine.Timers().After(1.0, [&fired] { fired = true; });
  // Destroying the level disables the script as well, so this second timer, due after 1 s, is
  // cancelled by another route.
  d.engine.DestroyImmediate(root);
  d.StepSeconds(1.5);
  EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace game
