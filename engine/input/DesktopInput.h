#pragma once
// The desktop substitutes for phone-only input, as the F1 help overlay lists them.

#include <string>
#include <vector>

namespace engine {

struct DesktopSubstitute {
  std::string keys;
  std::string standsFor;
};

// In overlay order.
const std::vector<DesktopSubstitute>& DesktopSubstitutes();

// "F1  this help\n..." : one line per substitute.
std::string DesktopHelpText();

}  // namespace engine
