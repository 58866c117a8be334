#pragma once
// Where a line of text may break and in which order its characters are seen: thin wrappers
// over ICU's line break iterator (the Unicode line breaking algorithm, with dictionary breaks
// for Thai and the CJK rules for Chinese and Japanese) and its bidirectional algorithm.
//
// Positions and orders are indices into the code point string. The locale comes from the
// language in use (SetTextLocale); Korean is tailored to break only between words.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The language text is laid out for, as a BCP 47 / ICU locale ("th", "ja", "ko", "fr"); empty:
// the root rules. Set by the game when it picks the language.
void SetTextLocale(std::string locale);
const std::string& TextLocale();

// The positions where a line may start: every i in (0, size] before which a break is allowed
// (size itself included, as the end of the text).
std::vector<size_t> LineBreakOpportunities(const std::u32string& text, const std::string& locale);

// The bidi paragraph direction: taken from the first strong character, or forced.
enum class ParagraphDirection { Auto, LeftToRight, RightToLeft };

struct BidiLine {
  int paragraphLevel = 0;      // 0 left to right, 1 right to left
  std::vector<int> levels;     // per code point of the paragraph
  std::vector<size_t> visual;  // logical indices of [begin, end) in visual order, left to right
};

// Resolves the levels of `paragraph` and the visual order of its line [begin, end).
BidiLine BidiReorder(const std::u32string& paragraph, size_t begin, size_t end,
                     ParagraphDirection direction = ParagraphDirection::Auto);

}  // namespace engine
