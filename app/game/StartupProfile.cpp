/*
 * Measures how long the process took to reach its first presented frame and how much memory it
 * then holds, using Linux's /proc. ProfileStartup installs a present listener that takes both
 * readings, prints them through StartupLine and asks the caller to stop.
 */
#include "app/game/StartupProfile.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace app {

std::optional<double> MillisecondsSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) is in parentheses and may itself hold spaces or ')'.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // For "42 (my app) S 1 ..." this starts at " S 1"; the loop skips the 19 fields from 3 to 21,
  // leaving field 22 next.
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // After the name come field 3 (state) onwards; start time is field 22.
  for (int i = 3; i < 22; ++i)
    if (!(fields >> field)) return std::nullopt;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  const long hz = sysconf(_SC_CLK_TCK);
  timespec now{};
  // The kernel counts start time from boot including suspended time, so the clock must include it
  // too; CLOCK_MONOTONIC would not.
  if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
  return nowMs - double(ticks) * 1e3 / double(hz);
}

std::optional<double> ResidentMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    // "VmRSS: 86221 kB" yields 86221, or 84.2 MiB; the unit stays unread.
    std::istringstream value(line.substr(6));
    double kib = 0;
    if (!(value >> kib)) return std::nullopt;
    return kib / 1024.0;
  }
  return std::nullopt;
}

std::string StartupLine(std::optional<double> ms, std::optional<double> mib) {
  char time[32] = "?", memory[32] = "?";
  if (ms) std::snprintf(time, sizeof time, "%.1f", *ms);
  if (mib) std::snprintf(memory, sizeof memory, "%.1f", *mib);
  return std::string("startup: first frame ") + time + " ms, resident " + memory + " MiB";
}

bool ProfileStartup(engine::Renderer& renderer, std::function<void()> stop) {
  if (!renderer.IsOpen()) {
    engine::Log::Error("Start-up profile: nothing is presented (" + renderer.Error() + ")");
    return false;
  }
  renderer.SetPresentListener([stop = std::move(stop), fired = false]() mutable {
    if (fired) return;  // the loop may present once more before it sees the stop
    fired = true;
    // Both readings come before the printing, so its cost is not measured.
    const auto ms = MillisecondsSinceProcessStart();
    const auto mib = ResidentMiB();
    std::printf("%s\n", StartupLine(ms, mib).c_str());
    std::fflush(stdout);
    if (stop) stop();
  });
  return true;
}

}  // namespace app
