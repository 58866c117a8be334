// The moving-figure levels Level047M, Level048M, Level_49M and Level050M on their shared frame.

#include "engine/input/DeviceSensors.h"
#include "engine/ui/Image.h"
#include "game/levels/Level047M.h"
#include "game/levels/Level048M.h"
#include "game/levels/Level050M.h"
#include "game/levels/Level_49M.h"
#include "tests/game/levels/LevelFixture.h"

namespace game {
namespace {

using engine::Vector2;
using Pose = engine::DeviceSensors::Pose;

// Derived fixtures call Build first and Go() afterwards, because the script must hold its figure,
// goal and mark before the level wakes. Members of the base are reached through this->, since the
// base depends on S and unqualified names would not be found.
template <class S>
class Figure : public testing::LevelFixture<S> {
 protected:
  // The figure and the goal are shown from the start and the mark is hidden, so a later
  // Shown(mark) can only come from a wrong move.
  void Build(Vector2 start = {-240, -200}, Vector2 goal = {300, 500}) {
    figure = this->Part("Figure", start);
    goalGo = this->Part("Goal", goal);
    mark = this->Part("Wrong", {0, -300}, false);
    this->script->bagRect = figure->GetRectTransform();
    this->script->tar = goalGo->GetRectTransform();
    this->script->Wrong = mark;
  }
  // The pose belongs to the engine, not to the level, so it can be set before Go() as well as
  // after it.
  void Tilt(Pose pose) { engine::DeviceSensors::Of(this->d.engine).SetPose(pose); }
  float FigureX() const { return this->Anchored(figure).x; }
  engine::GameObject *figure = nullptr, *goalGo = nullptr, *mark = nullptr;
};

// Shared frame, on Level047M -------------------------------------------------------------

class Walk : public Figure<Level047M> {
 protected:
  void SetUp() override {
    Build();
    Go();
  }
};

TEST_F(Walk, ReleasedWithin150OfTheGoalSolvesAt150ItGoesBack) {
  // With the goal at (300, 500), the first case is exactly 150 below it and the second is off by
  // (90, 120), which is 150 again; both are refused, so the limit itself is outside. The third is
  // 149 away and solves.
  struct Case {
    Vector2 at;
    bool solves;
  };
  // The solving case comes last: after it every release meets the passed guard.
  const Case cases[] = {{{300, 350}, false}, {{390, 620}, false}, {{300, 351}, true}};
  for (const Case& c : cases) {
    MoveTo(figure, c.at);
    script->onDragEnd();
    // Long enough for a refused figure to be back at its start, yet shorter than the half second
    // before a success is reported.
    d.StepSeconds(0.25);
    EXPECT_EQ(script->passed, c.solves) << c.at.x << "," << c.at.y;
    if (!c.solves) EXPECT_EQ(Anchored(figure), Vector2(-240, -200));
  }
  // Together with the 0.25 s above this passes the half-second delay of the success.
  d.StepSeconds(0.3);
  EXPECT_TRUE(Solved());
}

TEST_F(Walk, HoldingRightFallsOffPastMinus50AndTheWrongMoveResetsEverything) {
  script->onRBtnDown();
  d.StepSeconds(0.9);  // 180 at 200 a second: x = -60
  EXPECT_FALSE(script->_isFall);
  EXPECT_LT(FigureX(), -50.0f);
  // Another 20 units bring x from about -60 to about -40, past the edge at -50.
  d.StepSeconds(0.1);
  EXPECT_TRUE(script->_isFall);
  d.StepSeconds(1.0);
  EXPECT_EQ(Anchored(figure), Vector2(318, -1316));
  // The landing is checked first, then one more frame is given before the mark and the reset flag
  // are expected.
  d.StepFrame();
  EXPECT_TRUE(Shown(mark));
  EXPECT_TRUE(script->reset);
  d.StepSeconds(0.55);
  EXPECT_FALSE(Shown(mark));
  EXPECT_EQ(Anchored(figure), Vector2(-240, -200));
  // The button was never released here, so the reset itself has to clear the held flag; otherwise
  // the figure would walk off again.
  EXPECT_FALSE(script->_isFall || script->_isRDown || script->_isLDown);
}

TEST_F(Walk, BothButtonsCancelOutHoldingLeftFallsLeftAndTheJumpEndsWrong) {
  script->onRBtnDown();
  script->onLBtnDown();
  // Two seconds with one button would move the figure 400 units, so staying at -240 shows that the
  // two directions cancel.
  d.StepSeconds(2.0);
  EXPECT_NEAR(FigureX(), -240.0f, 0.01f);
  script->onRBtnUp();
  // One second to the left would reach -440, so the edge at -425 is crossed shortly before the
  // step ends.
  d.StepSeconds(1.0);  // -240 - 185 passes -425
  EXPECT_TRUE(script->_isFall);
  d.StepSeconds(1.05);
  EXPECT_EQ(Anchored(figure), Vector2(-743, -1201));
  d.StepSeconds(0.6);
  EXPECT_EQ(Anchored(figure), Vector2(-240, -200));
  script->onLBtnUp();

  script->onJumpBtnClk();
  d.StepSeconds(0.5);
  // Halfway through, a height above -700 tells an arched jump from a straight slide, which would
  // already be lower.
  EXPECT_GT(Anchored(figure).y, -700.0f) << "above the straight line to the landing (-787)";
  d.StepSeconds(0.55);
  EXPECT_TRUE(Shown(mark));
  d.StepSeconds(0.55);
  EXPECT_EQ(Anchored(figure), Vector2(-240, -200));
  EXPECT_FALSE(Solved());
}

TEST_F(Walk, AWrongTapWithoutAnElementDoesNothingAndNothingUndoesASuccess) {
  engine::Gesture none;
  // A gesture that picked no element is dropped before any mark or reset.
  script->OnClickWrong(none);
  EXPECT_FALSE(Shown(mark));
  engine::Gesture onGoal;
  onGoal.pickedUIElement = engine::Handle<engine::GameObject>(goalGo);
  script->OnClickWrong(onGoal);
  EXPECT_TRUE(Shown(mark));
  script->OnClickWrong(onGoal);  // during the reset
  MoveTo(figure, {300, 500});
  script->onDragEnd();  // ignored during the reset too: back it goes
  // Lets the reset finish, so the next release is judged on its position instead of being ignored.
  d.StepSeconds(0.6);
  EXPECT_FALSE(script->passed);
  MoveTo(figure, {300, 500});
  script->onDragEnd();
  // The second release, the walk and the jump all come after the pass. The 1.5 s below would let a
  // jump land and show the mark, so a figure still on the goal proves that they were ignored.
  script->onDragEnd();
  script->onRBtnDown();
  script->onJumpBtnClk();
  d.StepSeconds(1.5);
  EXPECT_TRUE(Solved());
  EXPECT_FALSE(Shown(mark));
  EXPECT_EQ(Anchored(figure), Vector2(300, 500));
}

// Level048M -----------------------------------------------------------------------------

class Patrol : public Figure<Level048M> {
 protected:
  void SetUp() override {
    // The goal starts low, at y = -700, and has to be raised to solve the level.
    Build({0, -200}, {0, -700});
    Go();
  }
};

TEST_F(Patrol, TheFigurePatrolsBetweenTheTurnsAndTiltingWithoutHoldingDoesNothing) {
  Tilt(Pose::UpsideDown);
  // Both extremes start at 0, the figure's own starting x, and can only widen as every frame is
  // sampled.
  float lo = 0, hi = 0;
  for (int i = 0; i < 240; ++i) {
    d.StepFrame();
    lo = std::min(lo, FigureX());
    hi = std::max(hi, FigureX());
  }
  EXPECT_GT(hi, 170.0f);
  EXPECT_LT(hi, 175.0f);
  EXPECT_LT(lo, -170.0f);
  EXPECT_GT(lo, -175.0f);
  EXPECT_FLOAT_EQ(Anchored(goalGo).y, -700.0f);
  EXPECT_FALSE(script->passed);
}

TEST_F(Patrol, HoldingWithoutTiltingStopsThePatrolOnlyHoldingAndTiltingRaisesTheGoal) {
  // Moves the figure off its starting point before the hold freezes it.
  d.StepSeconds(0.3);
  script->onPointerDown();
  const float x = FigureX();
  d.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(FigureX(), x);
  EXPECT_FLOAT_EQ(Anchored(goalGo).y, -700.0f);
  script->onPointerUp();
  d.StepSeconds(0.2);
  EXPECT_NE(FigureX(), x);

  script->onPointerDown();
  Tilt(Pose::UpsideDown);
  d.StepSeconds(0.5);
  // Half a second in, the goal must be between its start and 192, which shows a gradual rise
  // rather than a jump to the end.
  EXPECT_GT(Anchored(goalGo).y, -700.0f);
  EXPECT_LT(Anchored(goalGo).y, 192.0f);
  d.StepSeconds(0.55);
  EXPECT_TRUE(script->passed);
  d.StepSeconds(0.55);
  EXPECT_TRUE(Solved());
}

// Level_49M -----------------------------------------------------------------------------

class Falling : public Figure<Level_49M> {
 protected:
  // Go() is left to each test, because the pose has to be set before the script wakes.
  void SetUp() override {
    Build({0, -400}, {400, 600});
    for (int i = 0; i < 12; ++i) {
      things.push_back(Part("Thing" + std::to_string(i), {-500.0f + 90 * i, -480.0f + 60 * i}));
      script->allThings.push_back(things.back()->GetRectTransform());
    }
  }
  std::vector<engine::GameObject*> things;
};

TEST_F(Falling, ObjectsFallAndWrapUntilThePhoneLiesFlatAndUprightNeverSolves) {
  Tilt(Pose::Upright);
  Go();
  d.StepSeconds(0.5);
  // The object starts at -420 and falls 50 a second, so half a second takes it to -445.
  EXPECT_NEAR(Anchored(things[1]).y, -445.0f, 1.0f);  // plus the waking frame
  // Starting at -480 it would reach -505; crossing -501 lifts it by 880, to 375.
  EXPECT_NEAR(Anchored(things[0]).y, -505.0f + 880.0f, 1.0f) << "wrapped once below -501";
  EXPECT_FLOAT_EQ(Anchored(things[11]).y, -480.0f + 660.0f) << "only the first 11 fall";
  d.StepSeconds(5.0);
  EXPECT_FALSE(script->passed);
  Tilt(Pose::FaceUp);
  d.StepFrame();
  EXPECT_FALSE(script->_isFall);
  const float y = Anchored(things[3]).y;
  // The same wait shows that the objects stay still and outlasts the delay of the success.
  d.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Anchored(things[3]).y, y);
  EXPECT_TRUE(Solved());
}

TEST_F(Falling, AWrongTapStopsTheObjectsAndLayingThePhoneFlatStillSolves) {
  Tilt(Pose::Upright);
  Go();
  engine::Gesture tap;
  tap.pickedUIElement = engine::Handle<engine::GameObject>(things[5]);
  script->OnClickWrong(tap);
  Tilt(Pose::FaceUp);  // during the reset: ShowOk is refused until it ends
  // The reset ends within this step, and the pose, still flat, is then accepted; the 0.6 s further
  // down covers the success delay.
  d.StepSeconds(0.55);
  EXPECT_FALSE(script->_isFall);
  const float y = Anchored(things[2]).y;
  d.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Anchored(things[2]).y, y);
  EXPECT_TRUE(Solved());
}

// Level050M -----------------------------------------------------------------------------

class ThreeButtons : public Figure<Level050M> {
 protected:
  void SetUp() override {
    Build();
    // The goal stays hidden until all three buttons are held, so its appearance marks the solving
    // press.
    goalGo->SetActive(false);
    script->red = Part("Red", {-300, -600})->GetComponent<engine::Image>();
    script->blue = Part("Blue", {0, -600})->GetComponent<engine::Image>();
    script->yellow = Part("Yellow", {300, -600})->GetComponent<engine::Image>();
    script->red1 = Part("Red1", {}, false);
    script->blue1 = Part("Blue1", {}, false);
    script->yellow1 = Part("Yellow1", {}, false);
    Go();
  }
};

TEST_F(ThreeButtons, AReleaseLeavesTheSetAndThePressThatCompletesItSolves) {
  script->onRedDown();
  script->onBlueDown();
  EXPECT_FLOAT_EQ(script->red->color.a, 0.0f);
  EXPECT_TRUE(Shown(script->blue1.Get()));
  script->onBlueUp();
  EXPECT_FLOAT_EQ(script->blue->color.a, 1.0f);
  EXPECT_FALSE(Shown(script->blue1.Get()));
  script->onYellowDown();
  // Only red and yellow are held here, since blue was released; a script that merely remembered
  // past presses would solve now.
  d.StepSeconds(1.0);
  EXPECT_FALSE(script->passed);
  EXPECT_FALSE(Shown(goalGo));
  script->onBlueDown();
  EXPECT_TRUE(Shown(goalGo));
  EXPECT_TRUE(script->passed);
  d.StepSeconds(0.55);
  EXPECT_TRUE(Solved());
}

}  // namespace
}  // namespace game
