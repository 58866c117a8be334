// The keypad, microphone and swipe levels: Level031, Level33B and Level_B34.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/DeviceSensors.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/levels/Level031.h"
#include "game/levels/Level33B.h"
#include "game/levels/Level_B34.h"
#include "game/toolkit/MicInput.h"
#include "tests/game/levels/LevelFixture.h"

namespace game {
namespace {

using engine::Vector2;

// Keypad --------------------------------------------------------------------------------

class Keypad : public testing::LevelFixture<Level031> {
 protected:
  void SetUp() override {
    dialog = Part("Dialog", {0, 300});
    script->dialogBox = dialog;
    script->smallPasswordObj = Part("Code", {}, false, dialog);
    script->passwordBoard = Part("Display", {}, false);
    board = Part("Keypad", {0, -400}, false);
    // Keys 0-9, clear, check: three columns of 200 x 200 from (-250, 0).
    const char* labels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "OK"};
    // The creation order gives the key indexes the tests use: 0 to 9 are the digits, 10 clears and
    // 11 checks.
    for (int i = 0; i < 12; ++i) {
      engine::GameObject* key = Part(std::string("Key") + labels[i], KeyAt(i), true, board);
      key->AddComponent<engine::Button>();
      auto* label =
          d.engine.CreateGameObject("Label", key, engine::TransformKind::Rect)->AddComponent<engine::Text>();
      label->text = labels[i];
    }
    script->numBoardTrue = board;
    typed = Label("Typed");
    script->passwordText = typed;
    script->error = Part("Error", {}, false);
    script->openBox = Part("Open", {}, false);
    Go();
    // The keypad starts hidden and has to be opened before its keys can be clicked.
    script->onNumberBoardClick();
    d.StepFrame();
  }
  // Three keys to a row, 250 apart across and 210 down, with integer division giving the row. Key
  // 5 is in column 2 of row 1, at (250, 40); key 11 is in column 2 of row 3, at (250, -380).
  static Vector2 KeyAt(int i) { return {-250.0f + 250.0f * (i % 3), 250.0f - 210.0f * (i / 3)}; }
  // A real click on key `i` (its position inside the keypad at (0, -400)).
  void Press(int i) {
    // Key positions are relative to the keypad, so its own offset is added: key 5 is clicked at
    // (250, -360).
    const Vector2 at = KeyAt(i) + Vector2{0, -400};
    d.Tap(Window(at));
  }
  // Accepts the characters 0 to 9 only; clear and check need Press(10) and Press(11).
  void Type(const std::string& digits) {
    for (char c : digits) Press(c - '0');
  }
  float Scale() const { return dialog->GetTransform().LocalScale().x; }

  engine::GameObject *dialog = nullptr, *board = nullptr;
  engine::Text* typed = nullptr;
};

TEST_F(Keypad, TheRightCodeBeforeZoomingIsWrongAndAFourthDigitIsIgnored) {
  EXPECT_EQ(script->rightPassword, "738");
  ASSERT_EQ(script->numbers.size(), 12u);
  Type("7381");
  EXPECT_EQ(typed->text, "738");
  // The field holds the right code, but the check still fails because the dialog has not been
  // enlarged yet.
  Press(11);
  EXPECT_TRUE(Shown(script->error.Get()));
  d.StepSeconds(0.25);
  EXPECT_FALSE(Shown(script->error.Get()));
  EXPECT_EQ(typed->text, "") << "a wrong check clears the field";
  EXPECT_FALSE(Solved());

  // One zoom step is enough to set isPassed and reveal the small code; from then on the same
  // digits are accepted.
  script->enlarge();
  d.StepSeconds(0.7);
  EXPECT_TRUE(script->isPassed);
  EXPECT_TRUE(Shown(script->smallPasswordObj.Get()));
  Type("73");
  Press(10);  // clear
  EXPECT_EQ(typed->text, "");
  Type("738");
  Press(11);
  EXPECT_TRUE(Solved());
  EXPECT_FALSE(Shown(dialog));
  EXPECT_TRUE(Shown(script->openBox.Get()));
  EXPECT_FALSE(Shown(board));
}

TEST_F(Keypad, ThreeZoomStepsReach2Point2AFourthIsRefusedAndNarrowKeepsTheCode) {
  const engine::Vector3 start = dialog->GetTransform().Position();
  script->enlarge();
  d.StepFrame();
  EXPECT_LT(dialog->GetTransform().Position().x, start.x) << "the dialog drifts down-left";
  d.StepSeconds(0.7);
  EXPECT_FLOAT_EQ(Scale(), 1.4f);
  // 0.5 s is 30 frames, and 30 times 5 units is 150 to the left. The tolerance of 10 allows for
  // two frames more or less.
  EXPECT_NEAR(dialog->GetTransform().Position().x - start.x, -5.0f * 30, 10.0f) << "0.5 s of 5 units a frame";
  script->enlarge();
  // Each step adds 0.4: 1.4, then 1.8, then 2.2. The running step jumps to its end value first; if
  // the new one started from a half-finished scale, the result would fall short of 2.2.
  script->enlarge();  // called while the second step runs: that one completes first
  d.StepSeconds(0.7);
  EXPECT_NEAR(Scale(), 2.2f, 1e-4);
  script->enlarge();  // above 2: refused
  d.StepSeconds(0.7);
  EXPECT_NEAR(Scale(), 2.2f, 1e-4);
  script->narrow();
  // Checked before any frame is stepped: the position returns at once, while the scale takes time
  // to get back to 1.
  EXPECT_FLOAT_EQ(dialog->GetTransform().Position().x, start.x);
  d.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_TRUE(script->isPassed) << "the code stays revealed";
}

// Microphone ----------------------------------------------------------------------------

class SwimRing : public testing::LevelFixture<Level33B> {
 protected:
  void SetUp() override {
    ring = Part("Ring", {-300, 0});
    chara = Part("Figure", {300, 0});
    flagGo = Part("Flag", {0, -400});
    script->swinRingRectTran = ring->GetRectTransform();
    script->Chara_red = chara->GetRectTransform();
    script->flag = flagGo->GetComponent<engine::Image>();
    okImage = Part("RingOk", {}, true, ring)->GetComponent<engine::Image>();
    // Starts disabled, so that finding it enabled later proves the ring was inflated.
    okImage->SetEnabled(false);
    script->swimRingOK = okImage;
    script->swimRingBreak = Part("RingFlat", {}, true, ring)->GetComponent<engine::Image>();
    script->wrong = Part("Wrong", {}, false);
    level->AddComponent<MicInput>();  // the level's microphone reader, as in the level data
    Go();
  }
  void Loud(double seconds) {
    auto& sensors = engine::DeviceSensors::Of(d.engine);
    sensors.SetLoudMicrophone(true);
    d.StepSeconds(seconds);
    sensors.SetLoudMicrophone(false);
  }
  engine::GameObject *ring = nullptr, *chara = nullptr, *flagGo = nullptr;
  engine::Image* okImage = nullptr;
};

TEST_F(SwimRing, FourLoudHalfSecondsInflateAndAWrongReleaseNeedsTwoSecondsAgain) {
  // Three times 0.5 s is 1.5 s of sound, short of the 2 s needed. The quiet gaps must not reset
  // the sum.
  for (int i = 0; i < 3; ++i) {
    Loud(0.5);
    d.StepSeconds(0.5);  // quiet: neither adds nor clears
  }
  EXPECT_FALSE(script->_isOk);
  // Makes 2.05 s in all; the extra 0.05 s keeps frame rounding from leaving the sum just under 2
  // s.
  Loud(0.55);
  EXPECT_TRUE(script->_isOk);
  EXPECT_TRUE(okImage->Enabled());

  script->DragFlagUp();  // always wrong
  d.StepSeconds(0.25);
  EXPECT_TRUE(Shown(script->wrong.Get()));
  // The mark shows within the first 0.25 s; by 0.75 s the inflated state and the collected time
  // are cleared.
  d.StepSeconds(0.5);
  EXPECT_FALSE(script->_isOk);
  EXPECT_FLOAT_EQ(script->timer, 0.0f);
  EXPECT_TRUE(okImage->Enabled()) << "the ring images stay as they were";
  // Closer to the figure at 300 than the drop at 0 that solves the level further down, so only the
  // lost inflation can be the reason for the refusal.
  MoveTo(ring, {250, 0});
  script->DragSwingRingUp();  // not inflated any more: back and wrong
  d.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(ring->GetRectTransform()->anchoredPosition.x, -300.0f);
  EXPECT_FALSE(Solved());
  // Lets this second wrong answer run out, 0.85 s in all, before sound is collected again.
  d.StepSeconds(0.6);

  // Holding this key counts as loud sound, and after the reset the full 2 s are needed again.
  d.KeyDown('i');  // the desktop stand-in
  d.StepSeconds(2.05);
  d.KeyUp('i');
  EXPECT_TRUE(script->_isOk);
  MoveTo(ring, {0, 0});
  script->DragSwingRingUp();
  d.StepSeconds(0.25);
  EXPECT_TRUE(Solved());
  EXPECT_FLOAT_EQ(ring->GetRectTransform()->anchoredPosition.x, 300.0f) << "onto the figure";
  // The ring's image no longer receives pointer hits once the level is solved.
  EXPECT_FALSE(ring->GetComponent<engine::Image>()->raycastTarget);
}

TEST_F(SwimRing, TheFigureOntoTheInflatedRingSolves) {
  Loud(2.05);
  // The mirror case: the figure is dropped in the middle and snaps onto the ring's place at -300.
  MoveTo(chara, {0, 0});
  script->DragCharaUP();
  d.StepSeconds(0.25);
  EXPECT_TRUE(Solved());
  EXPECT_FLOAT_EQ(chara->GetRectTransform()->anchoredPosition.x, -300.0f);
}

// Swipe ---------------------------------------------------------------------------------

class Swipe : public testing::LevelFixture<Level_B34> {
 protected:
  void SetUp() override {
    icon = Part("Icon", {0, 0});
    script->Icon = icon->GetComponent<engine::Image>();
    tips = Label("Tips", "swipe");
    script->tips = tips;
    script->wrong = Part("Wrong", {}, false);
    // The left end is maxAPos and the right end minAPos, so the "max" value is the smaller one. A
    // left swipe ends at maxAPos and solves; a right swipe ends at minAPos and is wrong.
    script->maxAPos = -300;
    script->minAPos = 300;
    Go();
  }
  float IconX() const { return icon->GetRectTransform()->anchoredPosition.x; }
  engine::GameObject* icon = nullptr;
  engine::Text* tips = nullptr;
};

TEST_F(Swipe, ExactlyTheThresholdDoesNothingAndASecondSwipeDuringThePassIsIgnored) {
  // The sign gives the direction, negative for left. The limit itself does not count: 0.1 is
  // ignored, while the next test's 0.2 is judged as a right swipe.
  script->Judge(0.1f);
  EXPECT_FALSE(script->isSwipeEnd);
  // Created before the swipe so that it catches the line logged during Judge, which names the left
  // direction.
  engine::LogCapture log;
  script->Judge(-250.0f);
  EXPECT_TRUE(log.Contains("---------->左"));
  // On its own this would be a wrong right swipe; the pass must still finish and the mark stay
  // hidden.
  script->Judge(400.0f);  // during the pass animation
  d.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(IconX(), -300.0f);
  EXPECT_FALSE(Shown(&tips->GetGameObject()));
  d.StepSeconds(0.25);
  EXPECT_TRUE(Solved());
  EXPECT_FALSE(Shown(script->wrong.Get()));
}

TEST_F(Swipe, ARightSwipeSlidesBackShowsTheMarkAndThenANewSwipeIsJudged) {
  // Placed left of the middle so that the slide to 300 has to cross 0.
  MoveTo(icon, {-200, 0});
  script->Judge(0.2f);
  float closestToMiddle = 1e9f;
  // Steps single frames to sample the position after each one; a single longer step would show
  // only the end of the slide.
  for (int i = 0; i < 26; ++i) {
    d.StepFrame();
    closestToMiddle = std::min(closestToMiddle, std::abs(IconX()));
  }
  EXPECT_LT(closestToMiddle, 1.0f) << "through the midpoint";
  EXPECT_FLOAT_EQ(IconX(), 300.0f);
  EXPECT_TRUE(Shown(script->wrong.Get()));
  // A correct swipe, but ignored while the mark is up: the icon has not moved once the mark is
  // gone. The same value solves the level afterwards.
  script->Judge(-10.0f);  // while the mark is up
  d.StepSeconds(0.25);
  EXPECT_FALSE(Shown(script->wrong.Get()));
  EXPECT_FLOAT_EQ(IconX(), 300.0f) << "the icon stays at minAPos";
  script->Judge(-10.0f);
  d.StepSeconds(0.5);
  EXPECT_TRUE(Solved());
}

}  // namespace
}  // namespace game
