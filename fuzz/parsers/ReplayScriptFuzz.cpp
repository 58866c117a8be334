// libFuzzer target: replay scripts. A script parses to sorted actions or to an error naming the
// place, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game/replay/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = game::replay::ParseScript(text, "fuzz.json", error);
  if (!script && error.empty()) __builtin_trap();
  if (script) {
    for (size_t i = 1; i < script->actions.size(); ++i)
      if (script->actions[i].t < script->actions[i - 1].t) __builtin_trap();  // sorted by time
  }
  return 0;
}
