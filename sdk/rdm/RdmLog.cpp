/*
 * Passes the SDK's lines to the engine log only while the debug switch is on. Each write asks the
 * switch again, which answers from the installed source or, without one, from the atomic flag, so
 * a change applies from the next line.
 */
#include "sdk/rdm/RdmLog.h"

#include "engine/core/Log.h"

#include <atomic>
#include <mutex>
#include <string>

namespace RdmNS {
namespace {

std::atomic<bool> g_enabled{false};
std::mutex g_sourceMutex;
std::function<bool()> g_source;

std::string Prefixed(std::string_view message) {
  constexpr std::string_view kPrefix = "rdm:";
  if (message.substr(0, kPrefix.size()) == kPrefix) return std::string(message);
  std::string line;
  line.reserve(kPrefix.size() + message.size());
  line.append(kPrefix).append(message);
  return line;
}

}  // namespace

bool RdmLogSwitch::IsOn() {
  std::function<bool()> source;
  {
    // The source is copied under the lock but called after its release, so a source that itself
    // calls SetSource does not deadlock.
    std::lock_guard lock(g_sourceMutex);
    source = g_source;
  }
  return source ? source() : g_enabled.load(std::memory_order_relaxed);
}

void RdmLogSwitch::SetEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }

void RdmLogSwitch::SetSource(std::function<bool()> source) {
  std::lock_guard lock(g_sourceMutex);
  g_source = std::move(source);
}

void RdmLogLine(std::string_view message) {
  if (!RdmLogSwitch::IsOn()) return;
  engine::Log::Info(Prefixed(message));
}

void RdmLogError(std::string_view message, std::string_view error) {
  if (!RdmLogSwitch::IsOn()) return;
  engine::Log::Info(Prefixed(message));
  engine::Log::Error(error);
}

}  // namespace RdmNS
