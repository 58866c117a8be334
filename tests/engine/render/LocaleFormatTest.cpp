// Numbers, amounts and dates follow the language in use.

#include <gtest/gtest.h>

#include "engine/render/LocaleFormat.h"
#include "engine/render/TextBreaks.h"

namespace engine {
namespace {

// The locale set through SetTextLocale outlives the test object, so the destructor sets it back to
// an empty name, also after a failed assertion.
struct LocaleFormatTest : ::testing::Test {
  ~LocaleFormatTest() override { SetTextLocale(""); }
};

TEST_F(LocaleFormatTest, SeparatorsGroupingAndTheCurrencySignFollowTheLanguage) {
  struct Case {
    const char* locale;
    const char* number;   // 12345.5 with up to two decimals
    const char* key;      // 1.5 without grouping
    const char* dollars;  // 1.5 USD
    const char* whole;    // 20 USD
    const char* date;     // 2026-12-25
  };
  // The spaces in the escapes are no-break ones: French groups digits with the narrow U+202F but
  // puts U+00A0 before the currency sign, so an ordinary space fails the comparison.
  const Case cases[] = {
      {"en", "12,345.5", "1.5", "$1.50", "$20", "Dec 25, 2026"},
      {"fr", "12\u202F345,5", "1,5", "1,50\u00A0$US", "20\u00A0$US", "25 d\u00E9c. 2026"},
      {"de", "12.345,5", "1,5", "1,50\u00A0$", "20\u00A0$", "25.12.2026"},
      {"ru", "12\u00A0345,5", "1,5", "1,50\u00A0$", "20\u00A0$", "25 \u0434\u0435\u043A. 2026\u202F\u0433."},
      {"ja", "12,345.5", "1.5", "$1.50", "$20", "2026/12/25"},
      {"hi", "12,345.5", "1.5", "$1.50", "$20", "25 \u0926\u093F\u0938\u0970 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    SetTextLocale(c.locale);
    // Two decimals are the most, not a fixed count: 12345.5 keeps one, while the amounts below
    // show 1.50 but drop the decimals of a whole 20.
    EXPECT_EQ(FormatNumber(12345.5, 0, 2), c.number);
    EXPECT_EQ(FormatNumber(1.5, 0, 2, false), c.key);
    EXPECT_EQ(FormatCurrency(1.5, "USD"), c.dollars);
    EXPECT_EQ(FormatCurrency(20, "USD"), c.whole);
    EXPECT_EQ(FormatDate(1798156800), c.date);  // 2026-12-25 00:00 UTC
  }
  SetTextLocale("de");
  EXPECT_EQ(DecimalSeparator(), ",");
  // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0,12.
  EXPECT_EQ(FormatNumber(0.125, 2, 2), "0,13");  // half away from zero
}

}  // namespace
}  // namespace engine
