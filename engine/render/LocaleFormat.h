#pragma once
// Numbers, amounts and dates as the language in use writes them (the locale of TextLocale()):
// its decimal separator, digit grouping, digits and the side of the currency sign, through
// ICU. Only for display: stored values keep their invariant text.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// `value` with between `minFractionDigits` and `maxFractionDigits` decimals (rounded half away
// from zero), grouped when `grouping` ("12 345,5" in French, "12,345.5" in English).
std::string FormatNumber(double value, int minFractionDigits, int maxFractionDigits, bool grouping = true);
// An amount in the currency `isoCode` ("USD"), the sign where the language puts it ("$1.50",
// "1,50 $US"); whole amounts without decimals, others with two.
std::string FormatCurrency(double amount, std::string_view isoCode);
// The date of `unixSeconds` (UTC) in the language's medium style ("Dec 25, 2026", "25 déc. 2026").
std::string FormatDate(int64_t unixSeconds);
// The language's decimal separator ("." or "," or "٫").
std::string DecimalSeparator();

}  // namespace engine
