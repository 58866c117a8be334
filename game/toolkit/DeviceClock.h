#pragma once
// The device's local wall-clock time for puzzles that ask the player to set a clock. Tests and
// tools replace the source with a fixed time; Reset() goes back to the system clock.

#include <functional>

namespace game {

struct LocalTime {
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
};

class DeviceClock {
 public:
  static LocalTime Now();
  static void SetSource(std::function<LocalTime()> source);
  static void SetFixed(LocalTime time);
  static void Reset();
};

}  // namespace game
