/*
 * Picks the reachability from a forced value or, without one, from an environment variable read
 * again on each call. The forced value is a single atomic integer, so it can change while other
 * threads ask.
 */
#include "platform/network/NetworkStatus.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// -1: no forced state; otherwise the enum value.
std::atomic<int> g_forced{-1};

}  // namespace

NetworkReachability NetworkStatus::Parse(std::string_view setting) {
  std::string s(setting);
  // Lowers ASCII letters only, independent of the locale: "OFFLINE" matches "offline".
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (s == "offline" || s == "none") return NetworkReachability::NotReachable;
  if (s == "carrier" || s == "4g") return NetworkReachability::ViaCarrier;
  return NetworkReachability::ViaLocalArea;
}

NetworkReachability NetworkStatus::Reachability() {
  int forced = g_forced.load(std::memory_order_acquire);
  if (forced >= 0) return static_cast<NetworkReachability>(forced);
  const char* env = std::getenv(kEnvironmentVariable);
  // A string_view cannot be built from a null pointer, so an unset variable becomes empty text.
  return Parse(env ? env : "");
}

void NetworkStatus::Force(std::optional<NetworkReachability> state) {
  g_forced.store(state ? static_cast<int>(*state) : -1, std::memory_order_release);
}

}  // namespace platform
