#pragma once
// The date-and-time text the task manager stores ("2026-03-04 10:00:00", local time) and reads
// back. Reading refuses anything that is not a real calendar moment between the years 1970
// and 9999.

#include <optional>
#include <string>
#include <string_view>

#include "platform/notifications/LocalDateTime.h"

namespace reward {

std::string FormatTaskDateTime(const platform::LocalDateTime& time);
std::optional<platform::LocalDateTime> ParseTaskDateTime(std::string_view text);
// Midnight of the same day.
platform::LocalDateTime DateOnly(const platform::LocalDateTime& time);
// Days in a month of a year (Gregorian leap years).
int DaysInMonth(int year, int month);
// Seconds from `from` to `to` (negative when `to` is earlier), both read as the same zone.
long long SecondsBetween(const platform::LocalDateTime& from, const platform::LocalDateTime& to);

}  // namespace reward
