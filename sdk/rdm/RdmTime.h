#pragma once
// Clock and calendar helpers of the SDK. The current time comes from a settable source so the
// time gates and the active-day count can be driven in tests; by default it is the system clock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace RdmNS {

using RdmTimePoint = std::chrono::system_clock::time_point;

class RdmClock {
 public:
  static RdmTimePoint Now();
  // An empty function goes back to the system clock.
  static void SetSource(std::function<RdmTimePoint()> source);
};

// Whole seconds (truncated toward the past) from 1970-01-01 00:00 UTC to `time`.
int64_t ToTimestampSeconds(RdmTimePoint time);
// 1970-01-01 00:00 UTC plus `seconds`.
RdmTimePoint FromTimestampSeconds(int64_t seconds);
// The device's local calendar date of `time` as "yyyy-MM-dd" (the process time zone, TZ).
std::string LocalDateText(RdmTimePoint time);
// The device's current UTC offset in whole hours with a sign: "+8", "-5", "+0".
std::string TimeZoneText();

}  // namespace RdmNS
