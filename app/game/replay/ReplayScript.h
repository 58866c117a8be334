#pragma once
// An input script for one level: timed pointer, finger, key, sensor and clock actions, read
// from the JSON format documented in content/replays/README.md.
//
// Pointer positions are points of the level's own space: the anchored positions of the level
// file (reference pixels from the level's centre, y up); the runner maps them onto the window.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game::replay {

enum class ActionKind {
  Down,     // finger goes down at `at`
  Move,     // finger moves to `at`
  Up,       // finger lifts at `at`
  Tap,      // down, then up one frame later, at `at`
  Drag,     // down at `from`, moves each frame to `to` over `seconds`, holds `hold` s, up
  KeyDown,  // `key` pressed (held until KeyUp)
  KeyUp,
  Key,      // press and release one frame later
  Pose,     // device pose: `pose` is Device, FaceUp, Upright, UpsideDown, LeftEdgeDown, RightEdgeDown
  Shake,    // `on`: the phone shakes while on (±`strength` g); with `frames`, for that many frames
  Charger,  // `on`: the charger is plugged in
  Loud,     // `on`: the microphone hears a loud sound (read as `level`)
  Touch,    // fingers `finger`, `finger`+1, ... go down at `points` together, stay `seconds`, lift
  Pinch,    // fingers `finger` and `finger`+1 either side of `at`, spread from `from` to `to` px
  Swipe,    // `count` quick drags from `from` to `to` over `seconds`, one every `every` s
  Wheel,    // the mouse moves to `at` and turns its wheel `count` notches, one a frame (`up`: spread)
  Clock,    // the device clock reads `time` ("HH:MM", 24-hour) from now on
  Type,     // `text` arrives as typed text (what a keyboard delivers to a focused input field)
};

struct Action {
  double t = 0.0;  // seconds from the start of the level
  ActionKind kind = ActionKind::Tap;
  int finger = 0;
  engine::Vector2 at;
  engine::Vector2 from;
  engine::Vector2 to;
  double seconds = 0.3;  // Drag: time from down to the last move
  double hold = 0.0;     // Drag: still time before lifting
  int keyCode = 0;
  std::string pose;
  std::string text;  // Type
  bool on = true;
  int hour = 0;
  int minute = 0;
  std::vector<engine::Vector2> points;  // Touch
  float spreadFrom = 0.0f;              // Pinch: finger distance at the start / end
  float spreadTo = 0.0f;
  int count = 1;                        // Swipe; Wheel: notches
  bool up = true;                       // Wheel: turned up (the desktop spread) or down
  double every = 0.0;                   // Swipe: seconds from one start to the next
  float strength = 4.5f;                // Shake: g along x
  int frames = 0;                       // Shake: frames to shake, 0 = until switched off
  float level = 0.36f;                  // Loud: the microphone level it reads (0..1)

  // Seconds from `t` until the action's last input.
  double Length() const;
};

struct Script {
  std::string description;
  double duration = 0.0;  // seconds played in all; at least the last action + 3 s when absent
  std::vector<Action> actions;  // sorted by t (stable)
};

// Parses a script; on failure returns nullopt and sets `error` to "<file>: <json path>: what was
// expected".
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error);
std::optional<Script> LoadScript(const std::string& file, std::string& error);

// SDL key code for a key name: one printable character ("t", "1") or a name ("space",
// "return", "escape", "left", "right", "up", "down", "f1"); 0 when unknown.
int KeyCodeFor(const std::string& name);

}  // namespace game::replay
