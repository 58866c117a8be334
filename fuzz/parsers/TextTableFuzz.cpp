// libFuzzer target: the level text table and the title table. A malformed table is refused as a
// whole with an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/shell/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  game::LevelTextsResult texts = game::ParseLevelTexts(xml, "fuzz.xml", "etext");
  if (!texts.error.empty() && !texts.texts.empty()) __builtin_trap();  // refused as a whole
  game::TitlesResult titles = game::ParseTitles(xml, "fuzz.xml");
  if (!titles.error.empty() && !titles.titles.empty()) __builtin_trap();
  return 0;
}
