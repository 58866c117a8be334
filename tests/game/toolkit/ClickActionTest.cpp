/*
 * Drives a counter-and-clock puzzle component through its public methods and checks the labels,
 * objects and haptics it changes. The counter presses rewrite the number label and set isCorrect,
 * which ToConvertAction then uses to choose between flipping goList and reporting a wrong answer.
 * ToCheckTime sets the same isCorrect from four digit labels and the device clock, which the tests
 * fix. The fixture wires the component while its object is inactive, so the references are in
 * place when it wakes.
 */
#include "game/toolkit/ClickAction.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

using engine::HapticKind;

class ClickActionTest : public testing::ToolkitFixture {
 protected:
  ClickActionTest() {
    numObject = d.engine.CreateGameObject("Num", canvas, engine::TransformKind::Rect);
    num = numObject->AddComponent<engine::Text>();
    // Starts away from zero so that the reset to 0 at creation can be seen.
    num->text = "7";
    wrongMark = d.engine.CreateGameObject("Wrong", canvas, engine::TransformKind::Rect);
    wrongMark->SetActive(false);
    // One object starts shown and the other hidden, so a confirmed answer must flip them in
    // opposite directions.
    for (const char* name : {"Door", "OpenDoor"}) goList.push_back(d.engine.CreateGameObject(name, canvas));
    goList[1]->SetActive(false);
    for (int i = 0; i < 4; ++i) {
      auto* go = d.engine.CreateGameObject("Digit" + std::to_string(i), canvas, engine::TransformKind::Rect);
      digits.push_back(go->AddComponent<engine::Text>());
    }
    auto* root = d.engine.CreateGameObject("Puzzle", canvas, engine::TransformKind::Rect, false);
    action = root->AddComponent<ClickAction>();
    action->num = engine::Handle<engine::Text>(num);
    action->wrong = engine::Handle<engine::GameObject>(wrongMark);
    for (auto* go : goList) action->goList.emplace_back(go);
    for (auto* t : digits) action->numTexts.emplace_back(t);
    action->isCorrect = true;  // a scene value is overridden at creation
    root->SetActive(true);
  }
  // Reads exactly four characters, so the string must hold at least four.
  void SetDigits(const char* four) {
    for (int i = 0; i < 4; ++i) digits[static_cast<size_t>(i)]->text = std::string(1, four[i]);
  }

  engine::GameObject* numObject = nullptr;
  engine::Text* num = nullptr;
  engine::GameObject* wrongMark = nullptr;
  std::vector<engine::GameObject*> goList;
  std::vector<engine::Text*> digits;
  ClickAction* action = nullptr;
};

TEST_F(ClickActionTest, CreationShowsZeroAndIsNotCorrect) {
  EXPECT_EQ(num->text, "0");
  EXPECT_FALSE(action->isCorrect);
  EXPECT_FALSE(action->flag);
}

TEST_F(ClickActionTest, CounterStepsFollowTheirRules) {
  struct Step {
    const char* shown;
    const char* after;
    bool correct;
  };
  struct Run {
    const char* name;
    void (ClickAction::*press)();
    std::vector<Step> steps;
  };
  // ToChangeNum skips 7, is correct on reaching 11, and goes back to 0 from 15 or more. ToAddNum
  // is correct on reaching 3 and leaves 99 and above alone, so 120 stays 120. ToSubNum is correct
  // on reaching 3 from above and stops at 0. The flag belongs to the value just reached: 10 to 11
  // sets it, 11 to 12 does not.
  const Run runs[] = {
      {"ToChangeNum",
       &ClickAction::ToChangeNum,
       {{"5", "6", false}, {"6", "8", false}, {"8", "9", false}, {"9", "10", false}, {"10", "11", true},
        {"11", "12", false}, {"12", "13", false}, {"13", "14", false}, {"14", "15", false}, {"15", "0", false},
        {"0", "1", false}, {"20", "0", false}}},
      {"ToAddNum",
       &ClickAction::ToAddNum,
       {{"0", "1", false}, {"1", "2", false}, {"2", "3", true}, {"3", "4", false}, {"98", "99", false},
        {"99", "99", false}, {"120", "120", false}}},
      {"ToSubNum",
       &ClickAction::ToSubNum,
       {{"6", "5", false}, {"5", "4", false}, {"4", "3", true}, {"3", "2", false}, {"1", "0", false},
        {"0", "0", false}}},
  };
  for (const Run& run : runs) {
    for (const Step& s : run.steps) {
      num->text = s.shown;
      action->isCorrect = true;  // every press clears it first
      (action->*run.press)();
      EXPECT_EQ(num->text, s.after) << run.name << " from " << s.shown;
      EXPECT_EQ(action->isCorrect, s.correct) << run.name << " from " << s.shown;
    }
  }
  // A label that does not hold a number is left alone and logged.
  engine::LogCapture log;
  num->text = "x";
  action->ToAddNum();
  EXPECT_EQ(num->text, "x");
  EXPECT_FALSE(action->isCorrect);
  EXPECT_TRUE(log.Contains("expected a whole number"));
}

TEST_F(ClickActionTest, ConfirmingFiresOnceThenCountsAsWrong) {
  num->text = "2";
  // Goes from 2 to 3, the value that sets isCorrect, so the confirmation that follows succeeds.
  // That confirmation uses up isCorrect and sets flag, but leaves the 3 on the label.
  action->ToAddNum();
  action->ToConvertAction();
  EXPECT_FALSE(goList[0]->ActiveSelf());
  EXPECT_TRUE(goList[1]->ActiveSelf());
  EXPECT_TRUE(action->flag);
  EXPECT_FALSE(action->isCorrect);
  EXPECT_EQ(played, std::vector<HapticKind>{HapticKind::Success});
  EXPECT_EQ(num->text, "3");

  // Even a right value again is wrong now: the mark flashes for 0.3 s and the counter resets.
  num->text = "2";
  action->ToAddNum();
  action->ToConvertAction();
  EXPECT_EQ(num->text, "0");
  EXPECT_TRUE(wrongMark->ActiveSelf());
  EXPECT_EQ(played.back(), HapticKind::Warning);
  EXPECT_FALSE(goList[0]->ActiveSelf());  // not flipped back
  d.StepSeconds(0.25);
  EXPECT_TRUE(wrongMark->ActiveSelf());
  // 0.25 s and 0.1 s add up to 0.35 s, just past the 0.3 s flash.
  d.StepSeconds(0.1);
  EXPECT_FALSE(wrongMark->ActiveSelf());
}

TEST_F(ClickActionTest, ConfirmingAWrongValueWithoutAMarkOnlyResetsTheCounter) {
  // An empty handle stands for a puzzle without a mark. The counter still resets, but there is no
  // warning haptic either.
  action->wrong = {};
  num->text = "5";
  action->ToConvertAction();
  EXPECT_EQ(num->text, "0");
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(goList[0]->ActiveSelf());
}

TEST_F(ClickActionTest, ClockIsReadOnATwelveHourDial) {
  struct Case {
    int hour, minute;
    const char* digits;
    bool correct;
  };
  // Hours above 12 lose 12 on both sides before they are compared, so 13:05 matches 0105 as well
  // as 1305. Hours 0 and 12 stay distinct: 00:05 matches 0005 but not 1205.
  const Case cases[] = {
      {0, 5, "0005", true},   {13, 5, "0105", true},  {13, 5, "1305", true},  {13, 5, "1205", false},
      {12, 30, "1230", true}, {0, 5, "1205", false},  {23, 59, "1159", true}, {23, 59, "2359", true},
      {9, 7, "0907", true},   {9, 7, "0970", false},  {9, 7, "0906", false},
  };
  for (const Case& c : cases) {
    DeviceClock::SetFixed({c.hour, c.minute});
    SetDigits(c.digits);
    // Must be cleared for each case, because a wrong time leaves isCorrect as it was and a match
    // from the case before would show through.
    action->isCorrect = false;
    played.clear();
    action->ToCheckTime();
    EXPECT_EQ(action->isCorrect, c.correct) << c.hour << ":" << c.minute << " vs " << c.digits;
    EXPECT_EQ(played.empty(), c.correct) << c.digits;  // the warning haptic of Wrong()
  }
  // A wrong time keeps an earlier right answer.
  action->isCorrect = true;
  // The clock and digits are still those of the last case, 09:07 against 0906, so this check is a
  // wrong one.
  action->ToCheckTime();
  EXPECT_TRUE(action->isCorrect);

  engine::LogCapture log;
  DeviceClock::SetFixed({13, 5});
  SetDigits("1305");
  action->ToCheckTime();
  EXPECT_TRUE(log.Contains("Now: 01:05\nInput: 01:05"));
}

}  // namespace
}  // namespace game
