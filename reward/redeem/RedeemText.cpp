/*
 * Looks up a text by key, falls back to the English one, and replaces its numbered placeholders in
 * a single pass.
 */
#include "reward/redeem/RedeemText.h"

#include <vector>

#include "game/shell/UiText.h"

namespace reward {

std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args) {
  const std::vector<std::string> values(args);
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      // Accepts one or two digits between the braces, so stoul cannot overflow. "{}", "{abc}" or
      // an index without a value is copied as it stands. In "{{0}}" the outer brace is copied and
      // the inner {0} is still filled. Inserted values are not scanned again.
      if (close != std::string::npos && close > i + 1 && close - i <= 3) {
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
        if (digits) {
          const size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
          if (index < values.size()) {
            out += values[index];
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string RedeemText(const char* key, const char* english, std::initializer_list<std::string> args) {
  std::string text = game::UiText(key);
  // A table that did not load answers with the key itself (logged there).
  if (text == key) text = english;
  return FormatText(text, args);
}

}  // namespace reward
