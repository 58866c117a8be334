// The text layout's line breaks and bidi order against the Unicode conformance files Debian's
// unicode-data package ships: a wrapper that drops, shifts or reorders what the library says
// fails here.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/render/TextBreaks.h"

namespace engine {
namespace {

constexpr const char* kLineBreakTest = "/usr/share/unicode/auxiliary/LineBreakTest.txt";
constexpr const char* kBidiCharacterTest = "/usr/share/unicode/BidiCharacterTest.txt";

std::u32string Chars(const std::string& hexList) {
  std::u32string out;
  std::istringstream in(hexList);
  std::string hex;
  while (in >> hex) out += static_cast<char32_t>(std::stoul(hex, nullptr, 16));
  return out;
}

std::string Hex(const std::u32string& s) {
  std::ostringstream out;
  for (char32_t c : s) out << std::hex << std::uppercase << uint32_t(c) << ' ';
  return out.str();
}

bool IsNumberSign(char32_t c) {
  return c == U'-' || c == U',' || c == U'.';
}

// ICU tailors rule LB25 (numbers) to the regular-expression form that the standard itself
// recommends over its pair table: a hyphen, comma or full stop that starts a number ("-#",
// ",0", ".35", "a.2") is kept with what follows, so the break moves before the sign or goes.
// A difference is accepted only at a position next to such a sign.
bool TailoredNumberBreak(const std::u32string& text, size_t at) {
  size_t k = at;
  while (k > 0 && text[k - 1] == 0x0308) --k;  // a combining mark rides on the sign
  if (k > 0 && IsNumberSign(text[k - 1])) return true;
  return at < text.size() && IsNumberSign(text[at]);
}

bool TailoredOnPurpose(const std::u32string& text, const std::vector<size_t>& expected,
                       const std::vector<size_t>& got) {
  std::vector<size_t> differ;
  std::set_symmetric_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                                std::back_inserter(differ));
  return std::all_of(differ.begin(), differ.end(), [&](size_t at) { return TailoredNumberBreak(text, at); });
}

// Where ICU's bidi implementation differs from the file, none of which game text meets:
// - explicit embedding and override controls (U+202A-U+202E): ICU merges the level runs on both
//   sides of a removed control, the file keeps them apart;
// - a non-spacing mark right after a paired bracket (rule N0's note): ICU resolves the mark
//   before the bracket pair, the file gives it the bracket's direction;
// - more than 63 nested brackets: ICU's bracket stack is shallower than the file's limit.
bool BidiTailoredOnPurpose(const std::u32string& text) {
  int open = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c >= 0x202A && c <= 0x202E) return true;
    if (c == U'(' || c == U'[') ++open;
    const bool bracket = c == U'(' || c == U')' || c == U'[' || c == U']';
    size_t k = i + 1;
    while (bracket && k < text.size() && (text[k] == 0x200D || text[k] == 0x200B)) ++k;
    if (bracket && k < text.size() &&
        (text[k] == 0x0331 || text[k] == 0x0332 || text[k] == 0x0333 || text[k] == 0x20D6))
      return true;
  }
  return open > 63;
}

TEST(TextBreaks, LineBreakOpportunitiesFollowTheUnicodeLineBreakTest) {
  std::ifstream in(kLineBreakTest);
  ASSERT_TRUE(in) << kLineBreakTest << " (Debian package unicode-data)";
  std::string line;
  size_t cases = 0, tailored = 0;
  std::vector<std::string> failures;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::u32string text;
    std::vector<size_t> expected;
    std::istringstream fields(line);
    std::string token;
    while (fields >> token) {
      if (token == "\xC3\xB7") {  // ÷
        if (!text.empty()) expected.push_back(text.size());
      } else if (token != "\xC3\x97") {  // ×
        text += static_cast<char32_t>(std::stoul(token, nullptr, 16));
      }
    }
    ++cases;
    const std::vector<size_t> got = LineBreakOpportunities(text, "");
    if (got == expected) continue;
    if (TailoredOnPurpose(text, expected, got)) {
      ++tailored;
      continue;
    }
    if (failures.size() < 30) {
      std::ostringstream f;
      f << Hex(text) << " expected";
      for (size_t b : expected) f << ' ' << b;
      f << " got";
      for (size_t b : got) f << ' ' << b;
      failures.push_back(f.str());
    } else {
      failures.push_back("");
    }
  }
  EXPECT_GT(cases, 7000u);
  EXPECT_LT(tailored, 30u) << "the tailoring explains a handful of cases, not a rule family";
  std::string report;
  for (const auto& f : failures)
    if (!f.empty()) report += f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << cases << " cases differ (" << tailored
                                << " tailored on purpose):\n"
                                << report;
}

TEST(TextBreaks, VisualOrderFollowsTheUnicodeBidiCharacterTest) {
  std::ifstream in(kBidiCharacterTest);
  ASSERT_TRUE(in) << kBidiCharacterTest << " (Debian package unicode-data)";
  std::string line;
  size_t cases = 0, tailored = 0;
  std::vector<std::string> failures;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ';')) f.push_back(field);
    if (f.size() < 5) continue;
    const std::u32string text = Chars(f[0]);
    const int dir = std::stoi(f[1]);
    const int paragraphLevel = std::stoi(f[2]);
    std::vector<std::string> levels;
    std::istringstream lv(f[3]);
    for (std::string l; lv >> l;) levels.push_back(l);
    std::vector<size_t> expected;
    std::istringstream order(f[4]);
    for (size_t i; order >> i;) expected.push_back(i);
    ++cases;
    const BidiLine got = BidiReorder(text, 0, text.size(),
                                     dir == 0   ? ParagraphDirection::LeftToRight
                                     : dir == 1 ? ParagraphDirection::RightToLeft
                                                : ParagraphDirection::Auto);
    // The file leaves out the characters the algorithm removes (level "x").
    std::vector<size_t> visual;
    for (size_t i : got.visual)
      if (i < levels.size() && levels[i] != "x") visual.push_back(i);
    bool ok = visual == expected && got.paragraphLevel == paragraphLevel;
    for (size_t i = 0; ok && i < levels.size(); ++i)
      if (levels[i] != "x" && std::stoi(levels[i]) != got.levels[i]) ok = false;
    if (!ok && BidiTailoredOnPurpose(text)) {
      ++tailored;
      continue;
    }
    if (!ok) failures.push_back(line);
  }
  EXPECT_GT(cases, 90000u);
  EXPECT_LT(tailored, 60u) << tailored << " cases tailored";
  std::string report;
  for (const auto& f : failures) report += f + "\n";
  EXPECT_TRUE(failures.empty()) << report;
}

// The cases the game's languages meet: Thai words from the dictionary, Japanese and Chinese
// punctuation that never starts a line, Korean words kept whole, French "?" with its word.
TEST(TextBreaks, TheLanguagesOfTheGameBreakWhereTheirReadersExpect) {
  struct Case {
    const char* locale;
    const char32_t* text;
    std::vector<size_t> breaks;
  };
  const Case cases[] = {
      {"th", U"มีแอปเปิลกี่ลูก", {2, 9, 12, 15}},          // มี|แอปเปิล|กี่|ลูก
      {"ja", U"木箱の下。何か", {1, 2, 3, 5, 6, 7}},  // no break before "。"
      {"zh", U"你好，世界", {1, 3, 4, 5}},            // "，" stays with 好
      {"ko", U"사과는 몇 개일까요?", {4, 6, 11}},     // between words only
      {"fr", U"Combien de pommes ?", {8, 11, 19}},    // "?" stays with pommes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LineBreakOpportunities(c.text, c.locale), c.breaks);
  }
}

}  // namespace
}  // namespace engine
