#pragma once
// Number texts of the reward configuration and the wire: always the invariant format (a point as
// the decimal separator), never the process locale, so a device set to a comma locale reads and
// writes the same numbers as every other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RdmNS {

// A decimal number such as "10.5", "-2", "1e3", with surrounding white space allowed.
std::optional<float> ParseInvariantFloat(std::string_view text);
// A decimal integer with surrounding white space and an optional sign; must fit 32 bits.
std::optional<int32_t> ParseInvariantInt(std::string_view text);
// The shortest text that reads back to the same float ("0.1", "12.5", "-1", "3e+38").
std::string FloatToInvariantString(float value);

}  // namespace RdmNS
