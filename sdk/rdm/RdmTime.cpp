#include "sdk/rdm/RdmTime.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace RdmNS {
namespace {

std::mutex g_clockMutex;
std::function<RdmTimePoint()> g_clock;

std::tm LocalTm(RdmTimePoint time) {
  const std::time_t seconds = static_cast<std::time_t>(ToTimestampSeconds(time));
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

RdmTimePoint RdmClock::Now() {
  std::function<RdmTimePoint()> source;
  {
    std::lock_guard lock(g_clockMutex);
    source = g_clock;
  }
  return source ? source() : std::chrono::system_clock::now();
}

void RdmClock::SetSource(std::function<RdmTimePoint()> source) {
  std::lock_guard lock(g_clockMutex);
  g_clock = std::move(source);
}

int64_t ToTimestampSeconds(RdmTimePoint time) {
  return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

RdmTimePoint FromTimestampSeconds(int64_t seconds) { return RdmTimePoint(std::chrono::seconds(seconds)); }

std::string LocalDateText(RdmTimePoint time) {
  const std::tm local = LocalTm(time);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::string TimeZoneText() {
  const std::tm local = LocalTm(RdmClock::Now());
  const long hours = local.tm_gmtoff / 3600;
  return (local.tm_gmtoff < 0 ? "-" : "+") + std::to_string(hours < 0 ? -hours : hours);
}

}  // namespace RdmNS
