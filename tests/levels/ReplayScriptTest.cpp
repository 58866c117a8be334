#include <gtest/gtest.h>

#include <string>

#include "app/game/replay/ReplayScript.h"

namespace game::replay {
namespace {

TEST(ReplayScript, ParsesActionsInTimeOrderAndCoversTheLastOne) {
  std::string error;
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
  ASSERT_EQ(script->actions.size(), 6u);
  // Sorted by time, ties kept in file order.
  EXPECT_EQ(script->actions[0].kind, ActionKind::Tap);
  EXPECT_EQ(script->actions[0].finger, 1);
  EXPECT_EQ(script->actions[1].kind, ActionKind::Key);
  EXPECT_EQ(script->actions[1].keyCode, 't');
  EXPECT_FALSE(script->actions[3].on);
  EXPECT_EQ(script->actions[4].hour, 13);
  EXPECT_EQ(script->actions[4].minute, 5);
  EXPECT_EQ(script->actions[5].kind, ActionKind::Drag);
  // Without "duration": the end of the last drag (2.75 s) plus 3 s of settling.
  EXPECT_DOUBLE_EQ(script->duration, 5.75);
}

TEST(ReplayScript, ErrorsNameTheFileAndThePath) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"actions": [{"t": 1, "do": "jump"}]})", "s.json: /actions/0/do: unknown action \"jump\""},
      {R"({"actions": [{"do": "tap", "at": [1, 2]}]})", "s.json: /actions/0/t: expected a number, the key is missing"},
      {R"({"actions": [{"t": 0, "do": "tap", "at": [1]}]})", "s.json: /actions/0/at: expected a point [x, y] of two numbers"},
      {R"({"actions": [{"t": 0, "do": "clock", "time": "24:00"}]})", "s.json: /actions/0/time: expected a 24-hour time \"HH:MM\""},
      {R"({"actions": [{"t": 0, "do": "key", "key": "nokey"}]})", "s.json: /actions/0/key: unknown key \"nokey\""},
      {R"({"actions": [{"t": 0, "do": "pose", "pose": "Sideways"}]})",
       "s.json: /actions/0/pose: expected Device, FaceUp, Upright, UpsideDown, LeftEdgeDown or RightEdgeDown"},
      {R"({"duration": 1, "actions": [{"t": 2, "do": "tap", "at": [0, 0]}]})",
       "s.json: /duration: expected a duration that covers the last action"},
      {R"({"actions": {}})", "s.json: /actions: expected an array of actions"},
      {R"({"actions": [)", "s.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s.json", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace game::replay
