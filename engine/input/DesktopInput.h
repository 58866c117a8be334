#pragma once
// The desktop substitutes for phone-only input, as the F1 help overlay lists them.

#include <string>
#include <vector>

namespace engine {

struct DesktopSubstitute {
  std::string keys;       // English, for logs and --help
  std::string standsFor;  // English
  std::string standsForKey;  // the text key the overlay shows for `standsFor`
  std::string keysKey;       // the text key for `keys` when they hold words; empty: `keys` as they are
};

// One overlay line in the player's language: the (resolved) keys and what they stand for.
std::string LocalizedKeys(const DesktopSubstitute& s);
std::string LocalizedStandsFor(const DesktopSubstitute& s);

// In overlay order.
const std::vector<DesktopSubstitute>& DesktopSubstitutes();

// "F1  this help\n..." : one line per substitute.
std::string DesktopHelpText();

}  // namespace engine
