/*
 * Feeds JSON text to ParseScript and checks both of its outcomes: a script whose actions are
 * sorted by time with defaults filled in, or no script and a message in the error string the
 * caller passes. The first two tests walk through the action kinds and work out the total duration
 * by hand from start times and lengths. The last one runs a table of faulty scripts and compares
 * each message in full, so the wording, the path to the bad value and the accepted ranges are all
 * pinned here.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/game/replay/ReplayScript.h"

namespace game::replay {
namespace {

TEST(ReplayScript, ParsesActionsInTimeOrderAndCoversTheLastOne) {
  std::string error;
  // The drag stands first in the text but starts last, so a parser that kept file order would fail
  // on the first index. The pairs at 0.5 and 1.0 test the ties.
  auto script = ParseScript(R"({
    // comments are allowed, as in the content files
    "actions": [
      { "t": 2.0, "do": "drag", "from": [0, 0], "to": [100, -50], "seconds": 0.5, "hold": 0.25 },
      { "t": 0.5, "do": "tap", "at": [10, 20], "finger": 1 },
      { "t": 0.5, "do": "key", "key": "T" },
      { "t": 1.0, "do": "pose", "pose": "UpsideDown" },
      { "t": 1.0, "do": "charger", "on": false },
      { "t": 1.5, "do": "clock", "time": "13:05" }
    ] })", "s.json", error);
  ASSERT_TRUE(script) << error;
  // ASSERT rather than EXPECT, because the lines below index into the list and would read past its
  // end if an action were dropped.
  ASSERT_EQ(script->actions.size(), 6u);
  // Sorted by time, ties kept in file order.
  EXPECT_EQ(script->actions[0].kind, ActionKind::Tap);
  EXPECT_EQ(script->actions[0].finger, 1);
  EXPECT_EQ(script->actions[1].kind, ActionKind::Key);
  // The script says "T" and the code is the lower-case letter, so key names match without regard
  // to case here.
  EXPECT_EQ(script->actions[1].keyCode, 't');
  EXPECT_FALSE(script->actions[3].on);
  EXPECT_EQ(script->actions[4].hour, 13);
  EXPECT_EQ(script->actions[4].minute, 5);
  EXPECT_EQ(script->actions[5].kind, ActionKind::Drag);
  // Without "duration": the end of the last drag (2.75 s) plus 3 s of settling.
  EXPECT_DOUBLE_EQ(script->duration, 5.75);
}

TEST(ReplayScript, MultiFingerPinchSwipeShakeAndLoudnessActions) {
  std::string error;
  auto script = ParseScript(R"({ "actions": [
      { "t": 0.5, "do": "touch", "finger": 1, "points": [[-300, 0], [0, 0], [300, 0]], "seconds": 2 },
      { "t": 3.0, "do": "pinch", "at": [0, -100], "from": 120, "to": 500 },
      { "t": 4.0, "do": "swipe", "from": [-300, 0], "to": [300, 0], "count": 30, "every": 0.25 },
      { "t": 4.0, "do": "shake", "strength": 0.6, "frames": 50 },
      { "t": 5.0, "do": "loud", "level": 0.2 }
    ] })", "s.json", error);
  ASSERT_TRUE(script) << error;
  const auto& a = script->actions;
  ASSERT_EQ(a.size(), 5u);
  // All three points belong to one touch action; they are not split into an action per finger.
  EXPECT_EQ(a[0].points.size(), 3u);
  EXPECT_DOUBLE_EQ(a[0].Length(), 2.0);
  EXPECT_FLOAT_EQ(a[1].spreadFrom, 120.0f);
  EXPECT_FLOAT_EQ(a[1].spreadTo, 500.0f);
  // The pinch gives no "seconds", so this pins its default length of half a second.
  EXPECT_DOUBLE_EQ(a[1].Length(), 0.5);
  EXPECT_EQ(a[2].count, 30);
  // The default for one swipe, not for the whole series.
  EXPECT_DOUBLE_EQ(a[2].seconds, 0.1);
  // The last of 30 swipes starts after 29 gaps of 0.25 s and then takes its own 0.1 s: 7.25 + 0.1
  // = 7.35 s. Multiplying by 30 would count a gap that has no swipe after it.
  EXPECT_DOUBLE_EQ(a[2].Length(), 29 * 0.25 + 0.1);
  EXPECT_FLOAT_EQ(a[3].strength, 0.6f);
  EXPECT_EQ(a[3].frames, 50);
  EXPECT_FLOAT_EQ(a[4].level, 0.2f);
  // The swipes end last: 4 + 7.35 s, then 3 s of settling.
  EXPECT_DOUBLE_EQ(script->duration, 4.0 + 29 * 0.25 + 0.1 + 3.0);
}

TEST(ReplayScript, ErrorsNameTheFileAndThePath) {
  // Paths follow the JSON structure, with array positions counted from 0, so a bad second point is
  // reported at points/1. Several rows sit just past a limit: finger 8 with three points would
  // need fingers 8, 9 and 10, and a pinch on finger 9 would need a tenth. The value 1e40 does not
  // fit an int and still has to give the ordinary range message. The swipe row with "every" equal
  // to "seconds" shows that the gap must be strictly longer.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"actions": [{"t": 1, "do": "jump"}]})", "s.json: /actions/0/do: unknown action \"jump\""},
      {R"({"actions": [{"do": "tap", "at": [1, 2]}]})", "s.json: /actions/0/t: expected a number, the key is missing"},
      {R"({"actions": [{"t": 0, "do": "tap", "at": [1]}]})", "s.json: /actions/0/at: expected a point [x, y] of two numbers"},
      {R"({"actions": [{"t": 0, "do": "clock", "time": "24:00"}]})", "s.json: /actions/0/time: expected a 24-hour time \"HH:MM\""},
      {R"({"actions": [{"t": 0, "do": "key", "key": "nokey"}]})", "s.json: /actions/0/key: unknown key \"nokey\""},
      {R"({"actions": [{"t": 0, "do": "type", "text": ""}]})", "s.json: /actions/0/text: expected a text to type"},
      {R"({"actions": [{"t": 0, "do": "pose", "pose": "Sideways"}]})",
       "s.json: /actions/0/pose: expected Device, FaceUp, Upright, UpsideDown, LeftEdgeDown or RightEdgeDown"},
      {R"({"duration": 1, "actions": [{"t": 2, "do": "tap", "at": [0, 0]}]})",
       "s.json: /duration: expected a duration that covers the last action"},
      {R"({"actions": {}})", "s.json: /actions: expected an array of actions"},
      {R"({"actions": [{"t": 0, "do": "touch", "points": []}]})", "s.json: /actions/0/points: expected a list of points [[x, y], ...]"},
      {R"({"actions": [{"t": 0, "do": "touch", "points": [[0, 0], [1]]}]})",
       "s.json: /actions/0/points/1: expected a point [x, y] of two numbers"},
      {R"({"actions": [{"t": 0, "do": "touch", "finger": 8, "points": [[0, 0], [1, 1], [2, 2]]}]})",
       "s.json: /actions/0/points: expected at most 10 fingers in all (finger + points)"},
      {R"({"actions": [{"t": 0, "do": "tap", "at": [0, 0], "finger": 10}]})", "s.json: /actions/0/finger: expected a finger 0..9"},
      {R"({"actions": [{"t": 0, "do": "tap", "at": [0, 0], "finger": 1e40}]})", "s.json: /actions/0/finger: expected a finger 0..9"},
      {R"({"actions": [{"t": 0, "do": "pinch", "at": [0, 0], "finger": 9}]})", "s.json: /actions/0/finger: expected a finger 0..8 (a pinch takes two)"},
      {R"({"actions": [{"t": 0, "do": "swipe", "from": [0, 0], "to": [1, 1], "count": 2.5}]})",
       "s.json: /actions/0/count: expected a whole number of swipes, 1..1000"},
      {R"({"actions": [{"t": 0, "do": "swipe", "from": [0, 0], "to": [1, 1], "seconds": 0.2, "every": 0.2}]})",
       "s.json: /actions/0/every: expected more than seconds, so swipes do not overlap"},
      {R"({"actions": [{"t": 0, "do": "shake", "frames": 49.5}]})", "s.json: /actions/0/frames: expected a whole number of frames, 0..36000"},
      {R"({"actions": [{"t": 0, "do": "shake", "on": false, "frames": 5}]})", "s.json: /actions/0/frames: a shake that is switched off has no frames"},
      {R"({"actions": [{"t": 0, "do": "loud", "level": 0}]})", "s.json: /actions/0/level: expected 0 < level <= 1"},
      {R"({"actions": [{"t": 0, "do": "wheel", "at": [0, 0], "count": 0}]})", "s.json: /actions/0/count: expected a whole number of notches, 1..100"},
      {R"({"actions": [)", "s.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so a message left over from the row before cannot make this one
    // pass.
    std::string error;
    // The script text is printed on failure, since the loop itself does not show which row broke.
    EXPECT_FALSE(ParseScript(c.text, "s.json", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace game::replay
