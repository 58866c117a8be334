/*
 * Gives the local hour and minute from a replaceable source function, or from the system clock
 * while none is set.
 */
#include "game/toolkit/DeviceClock.h"

#include <ctime>
#include <utility>

namespace game {

namespace {
std::function<LocalTime()>& Source() {
  // Built at first use, so it is ready even for calls made during static initialisation.
  static std::function<LocalTime()> source;
  return source;
}

LocalTime SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min};
}
}  // namespace

LocalTime DeviceClock::Now() {
  if (const auto& source = Source()) return source();
  return SystemNow();
}

void DeviceClock::SetSource(std::function<LocalTime()> source) { Source() = std::move(source); }
void DeviceClock::SetFixed(LocalTime time) {
  Source() = [time] { return time; };
}
void DeviceClock::Reset() { Source() = nullptr; }

}  // namespace game
