/*
 * Answers plug-in and system-settings requests by matching the names and forwarding to DeviceInfo.
 * Both lookups first check one process-wide failure text behind a mutex, so a simulated failure
 * takes precedence over an unknown name.
 */
#include "platform/device/AndroidPlugin.h"

#include <mutex>
#include <stdexcept>

#include "platform/device/DeviceInfo.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_failure;

// The exception holds its own copy of the text, so a later SimulateFailure cannot change one
// already thrown.
void ThrowIfFailing() {
  std::lock_guard lock(g_mutex);
  if (!g_failure.empty()) throw std::runtime_error(g_failure);
}

}  // namespace

void AndroidPlugin::SimulateFailure(std::string message) {
  std::lock_guard lock(g_mutex);
  g_failure = std::move(message);
}

std::string AndroidPlugin::CallStaticString(std::string_view className, std::string_view method) {
  ThrowIfFailing();
  if (className != kPluginClass)
    throw std::runtime_error("java.lang.ClassNotFoundException: " + std::string(className));
  if (method == "getAppVersion") return DeviceInfo::AppVersion();
  if (method == "getGaid") return DeviceInfo::AdvertisingId();
  throw std::runtime_error("java.lang.NoSuchMethodError: " + std::string(method));
}

std::string AndroidPlugin::SecureSetting(std::string_view name) {
  ThrowIfFailing();
  if (name == "android_id") return DeviceInfo::AndroidId();
  throw std::runtime_error("no secure setting " + std::string(name));
}

}  // namespace platform
