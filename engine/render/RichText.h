#pragma once
// The label markup: <color=NAME> or <color=#RRGGBB[AA]> ... </color>, nestable. Anything that
// is not a well-formed colour tag stays in the text as typed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichSpan {
  std::string text;  // UTF-8
  Color color;
};

// Splits `text` into spans coloured `base` or by their innermost colour tag.
std::vector<RichSpan> ParseRichText(std::string_view text, Color base);
// Colour names accepted in tags, beyond Color::Parse: orange, purple, magenta, cyan, ...
std::optional<Color> ParseColorName(std::string_view value);
// The text without its colour tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
