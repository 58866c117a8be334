/*
 * Formats values through ICU with a locale and formatter built anew on each call, so a change of
 * language shows in the next result. ICU reports failure through a status or a null object, and
 * each function that checks it then returns a plain, language-neutral text instead.
 */
#include "engine/render/LocaleFormat.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "engine/render/TextBreaks.h"

namespace engine {

namespace {

icu::Locale CurrentLocale() {
  // An empty name would make ICU use the host's default locale, so English is named explicitly.
  return icu::Locale(TextLocale().empty() ? "en" : TextLocale().c_str());
}

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Plain digits with a point: the fallback when ICU cannot format.
std::string Invariant(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

}  // namespace

std::string FormatNumber(double value, int minFractionDigits, int maxFractionDigits, bool grouping) {
  namespace nf = icu::number;
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString out =
      nf::NumberFormatter::withLocale(CurrentLocale())
          .precision(nf::Precision::minMaxFraction(minFractionDigits, maxFractionDigits))
          .roundingMode(UNUM_ROUND_HALFUP)
          .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
          .formatDouble(value, status)
          .toString(status);
  // The fallback prints the maximum number of decimals: 1.5 with 0 to 2 digits is "1.5" from ICU
  // in English but "1.50" here.
  return U_SUCCESS(status) ? Utf8(out) : Invariant(value, maxFractionDigits);
}

std::string FormatCurrency(double amount, std::string_view isoCode) {
  namespace nf = icu::number;
  UErrorCode status = U_ZERO_ERROR;
  const std::string code(isoCode);
  // A code ICU rejects sets the status, and the later calls leave a failed status alone, so the
  // result becomes the code, a space and the plain amount.
  const icu::CurrencyUnit unit(icu::UnicodeString::fromUTF8(code).getTerminatedBuffer(), status);
  // Compares after rounding to cents, so 2.999 gives 300 on both sides and prints without
  // decimals, while 1.5 gives 150 against 200 and gets two.
  const bool whole = std::round(amount * 100.0) == std::round(amount) * 100.0;
  const icu::UnicodeString out = nf::NumberFormatter::withLocale(CurrentLocale())
                                     .unit(unit)
                                     .precision(nf::Precision::fixedFraction(whole ? 0 : 2))
                                     .roundingMode(UNUM_ROUND_HALFUP)
                                     .formatDouble(amount, status)
                                     .toString(status);
  return U_SUCCESS(status) ? Utf8(out) : code + " " + Invariant(amount, whole ? 0 : 2);
}

std::string FormatDate(int64_t unixSeconds) {
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, CurrentLocale()));
  if (!format) return Invariant(double(unixSeconds), 0);
  // The format takes ownership of the zone. Without it the host's own zone would apply and could
  // move the date by a day.
  format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
  icu::UnicodeString out;
  // ICU counts in milliseconds: 86400 seconds become 86400000, which is 2 January 1970.
  format->format(static_cast<UDate>(unixSeconds) * 1000.0, out);
  return Utf8(out);
}

std::string DecimalSeparator() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(CurrentLocale(), status);
  if (U_FAILURE(status)) return ".";
  return Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

}  // namespace engine
