/*
 * Locale-free conversion between floats and decimal text, built on std::to_chars and
 * std::from_chars; parsing trims and normalises a copy, then demands that the whole of it is
 * consumed.
 */
#include "engine/prefs/FloatText.h"

#include <charconv>
#include <system_error>

namespace engine {

std::string FormatFloat(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<float> ParseFloat(std::string_view text, DecimalSeparator accepted) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // from_chars takes a leading minus but not a plus, so "+1.5" is cut to "1.5" here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 128) return std::nullopt;

  std::string normalized(text);
  if (accepted == DecimalSeparator::PointOrComma && normalized.find('.') == std::string::npos) {
    size_t comma = normalized.find(',');
    if (comma != std::string::npos) {
      // Two commas can only be digit grouping, so "1,000,000" is refused; a lone one is converted,
      // which makes "1,000" read as 1.
      if (normalized.find(',', comma + 1) != std::string::npos) return std::nullopt;
      normalized[comma] = '.';
    }
  }
  float value = 0.0f;
  const char* first = normalized.data();
  const char* last = first + normalized.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // Out-of-range text ("1e999") is rejected rather than silently clamped to infinity.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace engine
