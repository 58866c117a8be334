/*
 * Does calendar arithmetic by turning a date into a day number, adding to it and turning it back,
 * so month lengths and leap years need no special cases. The clock returns either the replacement
 * source's answer or the system's local time.
 */
#include "platform/notifications/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace platform {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last: 2024-02-29 counts as day 365 of year
  // 2023, the first day being 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: year -1 falls in
  // era -1 as year 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 400 * 365 + 97 = 146097 days. The last term makes 1970-01-01 day 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Removes the leap days before dividing. For the last day of an era, 146096 - 100 + 4 - 1 =
  // 145999, which gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

std::function<LocalDateTime()>& Source() {
  static std::function<LocalDateTime()> source;
  return source;
}

}  // namespace

// The time of day is kept and negative counts go back. 2024-02-28 plus 2 days gives 2024-03-01.
LocalDateTime LocalDateTime::AddDays(int days) const {
  LocalDateTime r = *this;
  CivilFromDays(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + days, r.year,
                r.month, r.day);
  return r;
}

std::string LocalDateTime::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

LocalDateTime LocalClock::Now() {
  if (Source()) return Source()();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // std::tm counts years from 1900 and months from 0.
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::SetSource(std::function<LocalDateTime()> source) { Source() = std::move(source); }

}  // namespace platform
