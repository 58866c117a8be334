#pragma once
// Decimal text for floats that does not depend on the process locale. The C library's printf and
// strtof follow LC_NUMERIC, so a device set to a decimal-comma locale would write "1,5" and read
// "1.5" as 1. These helpers always write a dot and read either separator.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as exactly `value` ("1.5", "0.1", "-3", "inf", "nan").
std::string FormatFloat(float value);

// Reads text written by FormatFloat, by a dot-locale printf, or by a decimal-comma locale ("1,5"):
// a comma is taken as the decimal separator only when the text has no dot. Surrounding blanks are
// ignored; anything else left over, or an empty text, gives nullopt.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
