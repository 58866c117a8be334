#pragma once
// Calls into the phone's Java side, answered on a desktop. The maker's plug-in class
// "com.Corvane.orvelplugsdk.OrvelPlugBase" offers "getAppVersion" and "getGaid"; the secure
// setting "android_id" comes from the system settings. Unknown classes, methods or settings
// throw std::runtime_error, as the bridge would raise a Java exception.

#include <string>
#include <string_view>

namespace platform {

class AndroidPlugin {
 public:
  static constexpr const char* kPluginClass = "com.Corvane.orvelplugsdk.OrvelPlugBase";

  // A static method taking the current activity and returning a string.
  static std::string CallStaticString(std::string_view className, std::string_view method);
  // Settings.Secure.getString(resolver, name).
  static std::string SecureSetting(std::string_view name);

  // Makes every later call throw with `message` (tests of the callers' error paths); an empty
  // message restores normal answers.
  static void SimulateFailure(std::string message);
};

}  // namespace platform
