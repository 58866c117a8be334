#pragma once
// A local calendar date and time of day, and the device clock that gives "now". Tests replace
// the clock with SetSource.

#include <functional>
#include <string>

namespace platform {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;

  // Whole calendar days later (month and year roll over).
  LocalDateTime AddDays(int days) const;
  // "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const;
  bool operator==(const LocalDateTime&) const = default;
};

class LocalClock {
 public:
  static LocalDateTime Now();
  // Empty restores the device clock.
  static void SetSource(std::function<LocalDateTime()> source);
};

}  // namespace platform
