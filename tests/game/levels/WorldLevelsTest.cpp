// The world-space catalogue levels: their thresholds, orders and resets, as tables where the
// levels are alike.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/DeviceSensors.h"
#include "engine/ui/Image.h"
#include "game/levels/CounterLevels.h"
#include "game/levels/DragTargetLevels.h"
#include "game/levels/LensLevel.h"
#include "game/levels/Level027.h"
#include "game/levels/Level051.h"
#include "game/levels/SensorLevels.h"
#include "game/levels/SwapLevels.h"
#include "tests/game/levels/LevelFixture.h"

namespace game {
namespace {

using engine::Vector2;

// Lens ---------------------------------------------------------------------------------

template <class S>
class LensTest : public testing::LevelFixture<S> {
 protected:
  // Build is separate from Go so that a test can add references of its own, such as the slots of
  // Lens030, before the level starts. W1 and W2 lie within 40 of the origin and W3 far off at x
  // 300, so one lens position finds the first two together and not the third.
  void Build() {
    picture = this->Part("Picture", {0, 0});
    layer = this->Part("Layer", {0, 0}, false);
    lens = this->Part("Lens", {-400, 300});
    s().prospec = lens;
    s().normalWoman = picture;
    s().nudeWoman = layer;
    s().w1 = this->Part("W1", {10, 0}, true, layer);
    s().w2 = this->Part("W2", {-20, 0}, true, layer);
    s().w3 = this->Part("W3", {300, 0}, true, layer);
  }
  // The base class depends on the template parameter, so its members are reached through this->.
  // The helper keeps that out of the assignments.
  S& s() { return *this->script; }
  engine::GameObject *picture = nullptr, *layer = nullptr, *lens = nullptr;
};

using Lens021 = LensTest<Level021>;
// Starting the drag shows the layer and hangs it under the lens. The script then has to hold the
// layer over the picture although its parent moves, which is checked after the lens has moved.
TEST_F(Lens021, TwoFindsInOneFrameAndTheThirdSolvesOnce) {
  Build();
  Go();
  script->onDragStart();
  EXPECT_TRUE(Shown(layer));
  EXPECT_EQ(layer->Parent(), lens);
  MoveTo(lens, {0, 0});  // within 40 of w1 and w2
  d.StepFrame();
  EXPECT_EQ(script->count, 2);
  EXPECT_TRUE(script->IsFound(0) && script->IsFound(1));
  EXPECT_FLOAT_EQ(layer->GetTransform().Position().x, picture->GetTransform().Position().x)
      << "the layer stays still";
  EXPECT_FALSE(Solved());
  // The distance is 339 - 300 = 39, just inside 40. The other two were found earlier and must not
  // be counted again.
  MoveTo(lens, {339, 0});  // 39 from w3
  d.StepFrame();
  EXPECT_EQ(script->count, 3);
  EXPECT_TRUE(script->passed);
  // The lens stays on W3 for 40 more frames, so a find that was counted on each frame would push
  // the count past 3.
  d.StepFrames(40);
  EXPECT_EQ(script->count, 3);
  EXPECT_FLOAT_EQ(script->w1.Get()->template GetComponent<engine::Image>()->color.a, 0.0f)
      << "found items fade";
}

using Lens030 = LensTest<Level030>;
// The count rises when an item reaches its slot, not when the lens finds it. It is therefore still
// 0 one frame after the find and 2 once the flights have ended, by which time each item has become
// a child of its slot.
TEST_F(Lens030, ItemsFlyToTheirSlotsAndCountWhenTheyArrive) {
  Build();
  script->w1Coll = Part("Slot1", {-300, -500});
  script->w2Coll = Part("Slot2", {0, -500});
  script->w3Coll = Part("Slot3", {300, -500});
  Go();
  script->onDragStart();
  MoveTo(lens, {0, 0});
  d.StepFrame();
  EXPECT_EQ(script->count, 0) << "counted on arrival, not on the find";
  d.StepSeconds(0.35);
  EXPECT_EQ(script->count, 2);
  EXPECT_EQ(script->w1.Get()->Parent(), script->w1Coll.Get());
  // The step covers both the find and the flight of the last item, so success is due within it.
  MoveTo(lens, {300, 0});
  d.StepSeconds(0.4);
  EXPECT_TRUE(Solved());
}

// Swaps ---------------------------------------------------------------------------------

using Lamp = testing::LevelFixture<Level023>;
// A release at 500 is far and one at 299 is near. The near result is kept even after a later
// release at 800, but it does not solve anything until the tap.
TEST_F(Lamp, TheLampBeforeTheTapSolvesAndAFarReleaseChangesNothing) {
  script->rz = Part("RZ", {0, 0});
  script->rf = Part("RF", {0, 0}, false);
  script->lamp = Part("Lamp", {500, 0});
  script->hand = Part("Hand", {}, false);
  Go();
  script->onLampDragEnd();  // 500 away
  EXPECT_FALSE(script->isLampNear);
  MoveTo(script->lamp.Get(), {299, 0});
  script->onLampDragEnd();
  MoveTo(script->lamp.Get(), {800, 0});
  script->onLampDragEnd();  // a later far release keeps the earlier near one
  EXPECT_FALSE(Solved());
  script->onRTap();
  EXPECT_TRUE(Shown(script->hand.Get()));
  EXPECT_TRUE(script->passed);
}

using Imposter = testing::LevelFixture<Level026>;
// The level needs a placing followed by a tap. A tap without a placing shows the mark and resets,
// while a bad release after a good one leaves the placing in force.
TEST_F(Imposter, AMissDoesNotUndoAPlacingAndAnEarlyTapResets) {
  for (auto* ref : {&script->rz, &script->bz}) *ref = Part("Z", {});
  for (auto* ref : {&script->rc, &script->bd, &script->wrong}) *ref = Part("Other", {}, false);
  script->you = Part("You", {0, 0});
  script->youTar = Part("Target", {600, 0});
  Go();
  // The figure is moved but its drag end is not reported, so the tap finds nothing placed.
  MoveTo(script->you.Get(), {300, 0});
  script->onImpTap();  // not placed: wrong and reset
  EXPECT_TRUE(Shown(script->wrong.Get()));
  EXPECT_TRUE(Shown(script->rc.Get()));
  script->onImpTap();  // during the reset: ignored
  d.StepSeconds(1.05);
  EXPECT_FALSE(Shown(script->wrong.Get()));
  EXPECT_FALSE(Shown(script->rc.Get()));
  EXPECT_TRUE(Shown(script->rz.Get()));
  EXPECT_FLOAT_EQ(X(script->you.Get()), 0.0f) << "straight back to the start";

  // The target is at x 600, so 401 leaves 199. The later release at -300 is 900 away and must not
  // take this success back.
  MoveTo(script->you.Get(), {401, 0});  // 199 from the target
  script->onYouDragEnd();
  MoveTo(script->you.Get(), {-300, 0});
  script->onYouDragEnd();  // a miss
  script->onImpTap();
  EXPECT_TRUE(Solved());
}

using Rain = testing::LevelFixture<Level022>;
// The cloud over the sun brings the rain, and the double tap brings the second half. Neither the
// rain nor the cloud's place solves the level alone; the test ends with both conditions met.
TEST_F(Rain, CloudOnTheSunAndTheBlueTurnedSolveInEitherOrder) {
  script->cloud = Part("Cloud", {-400, 0});
  script->sun = Part("Sun", {0, 0});
  script->bf = Part("BF", {});
  for (auto* ref : {&script->bz, &script->rain, &script->huzi}) *ref = Part("Hidden", {}, false);
  Go();
  // The limit itself is outside: at 80 the cloud flies home within 0.35 s, and at 79 it is
  // accepted.
  MoveTo(script->cloud.Get(), {-80, 0});  // exactly 80: too far, back it goes
  script->onCloudDragEnd();
  d.StepSeconds(0.35);
  EXPECT_FLOAT_EQ(script->cloud.Get()->GetRectTransform()->anchoredPosition.x, -400.0f);
  MoveTo(script->cloud.Get(), {-79, 0});
  script->onCloudDragEnd();
  EXPECT_TRUE(Shown(script->rain.Get()));
  EXPECT_FALSE(Solved());
  script->onBfDoubleTap();
  EXPECT_TRUE(Shown(script->huzi.Get()));
  EXPECT_TRUE(script->passed);
}

// Pointer -------------------------------------------------------------------------------

TEST(Pointer, AnglesAreNormalisedAndOnlyTheOpenFirstQuadrantWins) {
  struct Case {
    float angle;
    float normal;
    bool wins;
  };
  // Angles are brought into the range from 0 up to but not including 360: -270 + 360 = 90, -300 +
  // 360 = 60, 449 - 360 = 89, 360 gives 0. The quadrant leaves out both of its ends, so 0 and 90
  // lose while 0.25 and 89.9 win.
  const Case cases[] = {{0, 0, false},        {90, 90, false},       {360, 0, false}, {-270, 90, false},
                        {45, 45, true},       {-300, 60, true},      {449, 89, true}, {-0.5f, 359.5f, false},
                        {89.9f, 89.9f, true}, {720.25f, 0.25f, true}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Level027::NormalizeAngle(c.angle), c.normal, 1e-3) << c.angle;
    EXPECT_EQ(Level027::InFirstQuadrant(c.angle), c.wins) << c.angle;
  }
}

using Spinner = testing::LevelFixture<Level027>;
TEST_F(Spinner, TheStopIsTestedAFifthOfASecondAfterTheClick) {
  script->roter = Part("Pointer", {});
  script->wrong = Part("Wrong", {}, false);
  Go();
  engine::Transform& pointer = script->roter.Get()->GetTransform();
  // The pointer turns 54 degrees in 0.2 s, which is 270 a second or 4.5 a frame at 60 frames a
  // second. That is where the tolerance of 4.6 below comes from: the stop may fall one frame early
  // or late.
  pointer.SetLocalRotation(-30.0f);  // 54 degrees later it is at 24: inside
  script->onStopBtnClk();
  script->onStopBtnClk();  // a second click before the stop is ignored
  d.StepSeconds(0.2);
  d.StepFrame();
  EXPECT_NEAR(Level027::NormalizeAngle(pointer.LocalRotation()), 24.0f, 4.6f);
  EXPECT_TRUE(Solved());
}

// From 100 the pointer runs on to about 154 before it is tested, which is outside the first
// quadrant. The position is then recorded to show that it stands still during the reset.
TEST_F(Spinner, AWrongStopShowsTheMarkAndRestartsFromZero) {
  script->roter = Part("Pointer", {});
  script->wrong = Part("Wrong", {}, false);
  Go();
  engine::Transform& pointer = script->roter.Get()->GetTransform();
  pointer.SetLocalRotation(100.0f);
  script->onStopBtnClk();
  d.StepSeconds(0.25);
  EXPECT_TRUE(script->isStop);
  EXPECT_TRUE(Shown(script->wrong.Get()));
  const float stoppedAt = pointer.LocalRotation();
  script->onStopBtnClk();  // while resetting: ignored
  d.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(pointer.LocalRotation(), stoppedAt);
  // At 270 degrees a second, 30 degrees take about 0.11 s. A value between 0 and 30 therefore
  // means that the pointer restarted from zero shortly before the end of this step, and did not
  // carry on from where it stopped.
  d.StepSeconds(0.55);
  EXPECT_FALSE(Shown(script->wrong.Get()));
  EXPECT_FALSE(script->isStop);
  EXPECT_GT(pointer.LocalRotation(), 0.0f);
  EXPECT_LT(pointer.LocalRotation(), 30.0f) << "restarted from 0";
  EXPECT_FALSE(Solved());
}

// Counters ------------------------------------------------------------------------------

using Counter = testing::LevelFixture<Level035>;
// The counter stops at both ends and does not wrap: subtracting at 0 stays at 0, and 120 additions
// end at 99.
TEST_F(Counter, LimitsAtZeroAndNinetyNineAndAWrongCheckKeepsTheValue) {
  engine::Text* text = Label("Num");
  script->numText = text;
  script->Error = Part("Error", {}, false);
  Go();
  EXPECT_EQ(text->text, "0");
  script->subNum();
  EXPECT_EQ(script->num, 0);
  for (int i = 0; i < 120; ++i) script->addNum();
  EXPECT_EQ(script->num, 99);
  EXPECT_EQ(text->text, "99");
  script->checkNum();
  EXPECT_TRUE(Shown(script->Error.Get()));
  EXPECT_EQ(script->num, 99);
  d.StepSeconds(0.25);
  EXPECT_FALSE(Shown(script->Error.Get()));
  // A wrong check keeps the number, so the player has to clear it. Without this call the additions
  // would stay at 99; from the cleared counter eight of them reach the answer.
  script->cleanNum();
  for (int i = 0; i < 8; ++i) script->addNum();
  script->checkNum();
  EXPECT_TRUE(Solved());
}

using DragCounter = testing::LevelFixture<Level036>;
TEST_F(DragCounter, NineCountsOnlyAfterThePlayerWasDragged) {
  script->numText = Label("Num");
  script->Error = Part("Error", {}, false);
  Go();
  for (int i = 0; i < 9; ++i) script->addNum();
  script->checkNum();
  EXPECT_FALSE(Solved());
  // The number is still 9 after the failed check, so the drag is the one thing that changes
  // between the two checks.
  script->dragPlayer();
  script->checkNum();
  EXPECT_TRUE(script->passed);
}

using Dial = testing::LevelFixture<Level40B>;
// Unlike a counter with fixed ends, this one starts at 1 and runs round between 0 and 99. A wrong
// confirm locks it and then sets it back to 1.
TEST_F(Dial, WrapsBothWaysLocksOnConfirmAndSolvesAt87) {
  script->NumText = Label("Num");
  script->Wrong = Part("Wrong", {}, false);
  Go();
  EXPECT_EQ(script->NumText.Get()->text, "1");
  script->OnSub();
  script->OnSub();
  EXPECT_EQ(script->num, 99) << "0 - 1 wraps to 99";
  script->OnAdd();
  EXPECT_EQ(script->num, 0) << "99 + 1 wraps to 0";
  script->OnConfirm();
  EXPECT_TRUE(Shown(script->Wrong.Get()));
  // The loop calls each of the four handlers through a member pointer while the mark is up. Had
  // any been obeyed, the number would change, or the lock would be started anew and outlast the
  // step below.
  for (auto handler : {&Level40B::OnAdd, &Level40B::OnSub, &Level40B::OnClear, &Level40B::OnConfirm})
    (script->*handler)();
  EXPECT_EQ(script->num, 0) << "locked while the mark is up";
  d.StepSeconds(0.55);
  EXPECT_FALSE(Shown(script->Wrong.Get()));
  EXPECT_EQ(script->num, 1);
  // Two steps go from 1 through 0 to 99, and the other thirteen bring it down to 86. The single
  // addition then makes 87.
  for (int i = 0; i < 15; ++i) script->OnSub();  // 1 -> 0 -> 99 -> 86
  script->OnAdd();
  script->OnConfirm();
  EXPECT_TRUE(Solved());
  // Once the level is solved the dial ignores input, so the number stays at the answer.
  script->OnAdd();
  EXPECT_EQ(script->num, 87);
}

using Bar = testing::LevelFixture<Level034>;
TEST_F(Bar, EachTapAddsAFrameTimeFromTheStartingFill) {
  engine::Image* red = Part("Red", {})->GetComponent<engine::Image>();
  red->fillAmount = 0.9f;
  script->red = red;
  Go();
  int taps = 0;
  // The limit of 100 ends the loop even if the level is not passed, so a failure shows up in the
  // checks and not as a hang.
  while (!script->passed && taps < 100) {
    script->onTap();
    ++taps;
  }
  // The missing 0.1 divided by 1/60 gives 6 taps. A seventh is allowed because the summed
  // fractions may end just below 1.
  EXPECT_GE(taps, 6) << "0.1 of fill at 1/60 s a tap";
  EXPECT_LE(taps, 7);
  EXPECT_FLOAT_EQ(red->fillAmount, 1.0f);
}

// Scale, copy ---------------------------------------------------------------------------

using Scale = testing::LevelFixture<Level038>;
// The limit of 80 still counts as on the scale. The first try moves along x and the second along
// y, so the distance is shown to work in both directions.
TEST_F(Scale, EightyIsStillOnTheScaleAndEightyPointOneIsOff) {
  script->player = Part("Player", {0, 0});
  script->players = Part("Players", {300, 0});
  script->balance = Part("Balance", {});
  script->balanceAfter = Part("After", {}, false);
  Go();
  MoveTo(script->player.Get(), {80.0f, 0});
  script->OnPlayerdrag();
  EXPECT_TRUE(Shown(script->player.Get()));
  MoveTo(script->player.Get(), {0, 80.1f});
  script->OnPlayerdrag();
  EXPECT_FALSE(Shown(script->player.Get()));
  // Putting the hidden figure back in the middle and reporting another release must not bring it
  // back.
  MoveTo(script->player.Get(), {0, 0});
  script->OnPlayerdrag();
  EXPECT_FALSE(Shown(script->player.Get())) << "gone for good";
  EXPECT_FALSE(Solved());
  // The scale changes to its second picture when the other group is off as well; the first figure
  // alone was not enough.
  MoveTo(script->players.Get(), {300, -200});
  script->OnPlayersdrag();
  EXPECT_TRUE(Shown(script->balanceAfter.Get()));
  EXPECT_TRUE(script->passed);
}

using Copy = testing::LevelFixture<Level051>;
TEST_F(Copy, AShortPressOnTheImposterStillShowsTheButtonLater) {
  script->player = Part("Player", {0, 0});
  script->playerCopy = Part("Copy", {0, 0}, false);
  script->copyButton = Part("Button", {}, false);
  Go();
  // Nothing is held after this call, yet the countdown continues. The button is still hidden at
  // 1.4 s and visible at 1.55 s.
  script->onImposterDown();  // and released at once: the count goes on
  d.StepSeconds(1.4);
  EXPECT_FALSE(Shown(script->copyButton.Get()));
  d.StepSeconds(0.15);
  EXPECT_TRUE(Shown(script->copyButton.Get()));
  script->onCopyButtonClick();
  d.StepSeconds(0.45);
  EXPECT_FALSE(Solved());
  d.StepSeconds(0.1);
  EXPECT_TRUE(Solved());
  // Both figures started at x 0 and slide 200 apart to opposite sides. Success comes as the slide
  // ends, between 0.45 and 0.55 s after the click.
  EXPECT_NEAR(X(script->player.Get()), 200.0f, 0.01f);
  EXPECT_NEAR(X(script->playerCopy.Get()), -200.0f, 0.01f);
}

// Drag back with an error mark ----------------------------------------------------------

using Door = testing::LevelFixture<Level028>;
TEST_F(Door, ToolsComeBackWithTheMarkWhereTheyWereDropped) {
  script->Key = Part("Key", {-300, -300});
  script->Hammer = Part("Hammer", {300, -300});
  script->Error = Part("Error", {}, false);
  script->door = Part("Door", {});
  script->openDoor = Part("Open", {}, false);
  Go();
  MoveTo(script->Key.Get(), {50, 60});
  // The drop position is read before the drag end is reported, because the tool starts flying home
  // after that and its own position no longer tells where it was released.
  const float dropX = X(script->Key.Get());
  script->keyDargEnd();
  EXPECT_TRUE(Shown(script->Error.Get()));
  EXPECT_FLOAT_EQ(X(script->Error.Get()), dropX);
  d.StepSeconds(0.35);
  EXPECT_FALSE(Shown(script->Error.Get()));
  EXPECT_FLOAT_EQ(script->Key.Get()->GetRectTransform()->anchoredPosition.x, -300.0f);
  // Neither tool is needed to open the door; the knock alone shows the open door and solves.
  script->knockDoor();
  EXPECT_TRUE(Shown(script->openDoor.Get()));
  EXPECT_TRUE(Solved());
}

using Firewood = testing::LevelFixture<Level029>;
// The chain is pepper on the player, which brings the fire, and then the fire on the wood. Success
// comes from the lists of the fixture and not from the script, which is why the last check expects
// passed to be false.
TEST_F(Firewood, PepperThenFireLightTheWoodAndTheListsDecide) {
  script->pepper = Part("Pepper", {-300, 0});
  script->player = Part("Player", {0, 0});
  engine::GameObject* fire = Part("Fire", {0, 0}, false);
  engine::GameObject* spark = Part("Spark", {}, true, fire);
  script->fire = fire;
  script->Firewood = Part("Wood", {400, 0});
  script->FirewoodFinish = Part("Lit", {400, 0}, false);
  script->match = Part("Match", {0, -400});
  script->Error = Part("Error", {}, false);
  // The lit wood is put on the list of objects that must be visible. Showing it is therefore what
  // solves the level.
  correct->appearList.emplace_back(script->FirewoodFinish.Get());
  Go();
  script->matchDragEng();
  EXPECT_TRUE(Shown(script->Error.Get()));
  MoveTo(script->pepper.Get(), {-79, 0});
  script->pepperDragEnd();
  EXPECT_TRUE(Shown(fire));
  EXPECT_EQ(spark->Parent(), level) << "the fire's first child stays in the level";
  // The wood is at x 400, so 320 leaves exactly 80 and misses, while 321 leaves 79 and lights it.
  // The wait between the two lets the fire finish its way back, so that the second drop is not
  // mixed up with the return.
  MoveTo(fire, {320, 0});  // exactly 80 from the wood: a miss
  script->fireDragEnd();
  d.StepSeconds(0.35);
  MoveTo(fire, {321, 0});
  script->fireDragEnd();
  // One frame has to pass so that the lists can be evaluated after the wood has been lit.
  d.StepFrame();
  EXPECT_TRUE(Solved());
  EXPECT_FALSE(script->passed) << "the script never calls success itself";
}

// Sensors -------------------------------------------------------------------------------

using Shake = testing::LevelFixture<Level025>;
TEST_F(Shake, AWeakShakeDoesNothingAnUnheldOneBreaksAndOneSecondLaterItPlaysAgain) {
  script->honglan = Part("Cup", {});
  for (auto* ref : {&script->purpo, &script->empty, &script->waterArea, &script->wrong})
    *ref = Part("Hidden", {}, false);
  Go();
  // The sensors belong to the engine of this test, so the script reads the values set here.
  auto& sensors = engine::DeviceSensors::Of(d.engine);
  sensors.SetPose(engine::DeviceSensors::Pose::RightEdgeDown);  // 1 g: below 4.0
  script->onTapDown();
  d.StepFrames(5);
  EXPECT_FALSE(script->passed);
  // Letting go first is what turns the same strong shake from a solution into a break.
  script->onTapUp();
  sensors.SetShaking(true);
  d.StepFrames(2);
  // Shaking stops before the cup is restored, because an unheld shake that went on could break it
  // again and hide the reset.
  sensors.SetShaking(false);
  EXPECT_TRUE(script->isBreak);
  EXPECT_TRUE(Shown(script->waterArea.Get()));
  EXPECT_FALSE(Shown(script->wrong.Get())) << "only the key also shows the mark";
  d.StepSeconds(1.05);
  EXPECT_FALSE(script->isBreak);
  EXPECT_TRUE(Shown(script->honglan.Get()));
  EXPECT_FALSE(Shown(script->waterArea.Get()));
  d.PressKey('t');  // not held: a break with the mark
  EXPECT_TRUE(Shown(script->wrong.Get()));
  d.StepSeconds(1.05);
  // The key acts like a strong shake: with the cup held it solves, while a moment ago, unheld, it
  // broke the cup and showed the mark.
  script->onTapDown();
  d.PressKey('t');
  EXPECT_TRUE(Shown(script->purpo.Get()));
  EXPECT_TRUE(Solved());
}

using Charger = testing::LevelFixture<Level024>;
TEST_F(Charger, ThePlugSolvesAtTheNextReadingAndReleasesComeBackWithTheirMark) {
  script->cdb = Part("Charger", {-300, 0});
  script->line = Part("Cable", {300, 0});
  for (auto* ref : {&script->wrong1, &script->wrong2, &script->charge0, &script->charge1})
    *ref = Part("Hidden", {}, false);
  auto& sensors = engine::DeviceSensors::Of(d.engine);
  // The cable is out before the level starts, so that the first reading does not solve it and the
  // plugging later is what makes the difference.
  sensors.SetChargerPlugged(false);
  Go();
  MoveTo(script->cdb.Get(), {0, 0});
  script->onCdbDragEnd();
  // The mark of the released object appears by the time it is home and is gone a second later. The
  // other object's mark must stay hidden.
  d.StepSeconds(0.35);
  EXPECT_TRUE(Shown(script->wrong1.Get()));
  EXPECT_FALSE(Shown(script->wrong2.Get()));
  d.StepSeconds(1.0);
  EXPECT_FALSE(Shown(script->wrong1.Get()));
  // The capture has to exist before the plug goes in, because it is meant to catch the line logged
  // at the next reading. Two texts are accepted, since either charging state is valid here.
  engine::LogCapture log;
  sensors.SetChargerPlugged(true);
  d.StepSeconds(1.0);
  EXPECT_TRUE(Solved());
  EXPECT_TRUE(Shown(script->charge0.Get()));
  EXPECT_TRUE(log.Contains("Charging") || log.Contains("Full"));
  // The loop notes whether the second picture was seen both shown and hidden. It runs 150 frames,
  // about 2.5 s at 60 a second, and checks that it blinks without fixing the rhythm.
  bool blinkedOn = false, blinkedOff = false;
  for (int i = 0; i < 150; ++i) {
    d.StepFrame();
    (Shown(script->charge1.Get()) ? blinkedOn : blinkedOff) = true;
  }
  EXPECT_TRUE(blinkedOn && blinkedOff);
}

using UpsideDown = testing::LevelFixture<Level032>;
TEST_F(UpsideDown, ThePlayerAppearsUpsideDownOrOnTAndOnlyThenSolvesOnATap) {
  script->player = Part("Player", {}, false);
  auto& sensors = engine::DeviceSensors::Of(d.engine);
  // The device is set upright before the start so that the player stays hidden. The first tap thus
  // arrives before the player has appeared and must not solve.
  sensors.SetPose(engine::DeviceSensors::Pose::Upright);
  Go();
  script->tapPlayer();
  EXPECT_FALSE(Solved());
  sensors.SetPose(engine::DeviceSensors::Pose::UpsideDown);
  // The pose is read frame by frame, so one frame after the turn is enough for the player to show
  // and for the same tap to count.
  d.StepFrame();
  EXPECT_TRUE(Shown(script->player.Get()));
  script->tapPlayer();
  EXPECT_TRUE(Solved());
}

}  // namespace
}  // namespace game
