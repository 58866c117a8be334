#pragma once
// Decimal text for floats that does not depend on the process locale. The C library's printf and
// strtof follow LC_NUMERIC, so a device set to a decimal-comma locale would write "1,5" and read
// "1.5" as 1. These helpers always write a point and read a point whatever the locale.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as exactly `value` ("1.5", "0.1", "-3", "inf", "nan").
std::string FormatFloat(float value);

enum class DecimalSeparator {
  Point,         // the invariant format: "1.5"; "1,5" is refused
  PointOrComma,  // also text saved under a decimal-comma locale: a lone comma in a text without
                 // a point is the separator ("1,5"); "1,000.5" is still refused
};

// Reads text written by FormatFloat or any invariant-format writer ("1.5", "-3", "1e3", "inf").
// Surrounding blanks are ignored; anything else left over, an empty text or a value outside the
// float range gives nullopt.
std::optional<float> ParseFloat(std::string_view text, DecimalSeparator accepted = DecimalSeparator::Point);

}  // namespace engine
