/*
 * Converts numbers to and from text with from_chars and to_chars, which ignore the locale. Both
 * parsers trim, drop one plus sign and then require that the whole remainder is consumed, so
 * "12abc" gives no value rather than 12.
 */
#include "sdk/rdm/RdmNumbers.h"

#include <charconv>

namespace RdmNS {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(kSpace);
  return text.substr(begin, end - begin + 1);
}

// from_chars takes a leading '-' but not '+'.
std::string_view SkipPlus(std::string_view text) {
  // "+5" becomes "5", while "+-5" and a lone "+" stay whole and are refused by from_chars;
  // stripping "+-5" would let it read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') return text.substr(1);
  return text;
}

}  // namespace

std::optional<float> ParseInvariantFloat(std::string_view text) {
  text = SkipPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseInvariantInt(std::string_view text) {
  text = SkipPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  // A value beyond 32 bits, such as 2147483648, comes back as an error, not wrapped.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FloatToInvariantString(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace RdmNS
