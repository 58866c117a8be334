/*
 * Formats, parses and subtracts local dates and times, with no notion of time zones or daylight
 * saving. Parsing checks the length, the six numbers and their ranges, then formats the result
 * again and compares it with the input. SecondsBetween turns both moments into seconds since 1970,
 * counting 86400 for each day.
 */
#include "reward/tasks/TaskDateTime.h"

#include <cstdio>

namespace reward {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
  // The year is counted from March so that a leap day falls at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years as well.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March counts as month 0: 1 March gives (0 + 2) / 5 = 0, and 1 April gives (153 + 2) / 5 = 31.
  const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the first two terms are 584388 and 135080, which add up to 719468, so the
  // result is 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

std::string FormatTaskDateTime(const platform::LocalDateTime& time) {
  return time.ToString();
}

std::optional<platform::LocalDateTime> ParseTaskDateTime(std::string_view text) {
  if (text.size() != 19) return std::nullopt;
  const std::string s(text);
  platform::LocalDateTime t;
  int consumed = 0;
  // %n stores the number of characters read and does not count towards the 6; comparing it with 19
  // refuses text left over after the seconds.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &t.second, &consumed) != 6 ||
      consumed != 19)
    return std::nullopt;
  if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
      t.second < 0 || t.second > 59)
    return std::nullopt;
  if (FormatTaskDateTime(t) != s) return std::nullopt;  // signs, blanks and other near misses
  return t;
}

platform::LocalDateTime DateOnly(const platform::LocalDateTime& time) {
  return platform::LocalDateTime{time.year, time.month, time.day, 0, 0, 0};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

long long SecondsBetween(const platform::LocalDateTime& from, const platform::LocalDateTime& to) {
  auto seconds = [](const platform::LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
  };
  return seconds(to) - seconds(from);
}

}  // namespace reward
