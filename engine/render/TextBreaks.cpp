/*
 * Converts code point strings to UTF-16 for ICU and maps the answers back, so callers deal only in
 * code point indices. Line breaking and bidi reordering each build that conversion afresh on every
 * call. When ICU fails, both fall back to plain results, a single break at the end or logical
 * order, so layout can go on. The language and the kept break iterators are shared without a lock,
 * so calls that use them must not overlap across threads.
 */
#include "engine/render/TextBreaks.h"

#include <map>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string& Locale() {
  static std::string locale;
  return locale;
}

// UTF-16 for ICU, with the code point index of every UTF-16 unit.
struct Utf16 {
  icu::UnicodeString text;
  std::vector<size_t> codePointAt;  // per UTF-16 unit, plus one past the end
};

// For "a", U+1F600, "b" the index table is 0, 1, 1, 2, 3: both halves of the surrogate pair lead
// back to code point 1.
Utf16 ToUtf16(const std::u32string& s) {
  Utf16 out;
  for (size_t i = 0; i < s.size(); ++i) {
    const UChar32 c = static_cast<UChar32>(s[i]);
    out.text.append(c);
    const size_t units = U16_LENGTH(c);
    for (size_t k = 0; k < units; ++k) out.codePointAt.push_back(i);
  }
  // ICU reports the end of the text as a boundary too, and that offset is looked up in this table.
  out.codePointAt.push_back(s.size());
  return out;
}

bool IsKorean(const std::string& locale) {
  return locale.rfind("ko", 0) == 0;
}

bool IsHangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xD7B0 && c <= 0xD7FF);
}

}  // namespace

void SetTextLocale(std::string locale) {
  Locale() = std::move(locale);
}

const std::string& TextLocale() {
  return Locale();
}

std::vector<size_t> LineBreakOpportunities(const std::u32string& text, const std::string& locale) {
  std::vector<size_t> out;
  if (text.empty()) return out;
  // One iterator per locale, kept: making one loads its rules and dictionaries.
  static std::map<std::string, std::unique_ptr<icu::BreakIterator>> iterators;
  // A reference into the map, so the reset after a failure leaves an empty entry and the next call
  // for this locale tries again.
  std::unique_ptr<icu::BreakIterator>& cached = iterators[locale];
  UErrorCode status = U_ZERO_ERROR;
  if (!cached)
    cached.reset(icu::BreakIterator::createLineInstance(icu::Locale(locale.empty() ? "root" : locale.c_str()),
                                                        status));
  icu::BreakIterator* it = cached.get();
  if (U_FAILURE(status) || !it) {
    cached.reset();
    Log::Error(std::string("Line breaking unavailable (ICU: ") + u_errorName(status) +
               "): lines break only at the end");
    out.push_back(text.size());
    return out;
  }
  const Utf16 utf16 = ToUtf16(text);
  it->setText(utf16.text);
  const bool keepHangulWords = IsKorean(locale);
  // The iterator stands at 0 after setText, so the first next() already skips the start of the
  // text and the last boundary is its end.
  for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
    const size_t at = utf16.codePointAt[static_cast<size_t>(b)];
    // Korean is set with spaces between words: a word of Hangul stays whole.
    if (keepHangulWords && at > 0 && at < text.size() && IsHangul(text[at - 1]) && IsHangul(text[at]))
      continue;
    out.push_back(at);
  }
  return out;
}

// With end <= begin only the levels and the paragraph level are filled in, which is enough to ask
// for a paragraph's direction.
BidiLine BidiReorder(const std::u32string& paragraph, size_t begin, size_t end,
                     ParagraphDirection direction) {
  BidiLine line;
  const Utf16 utf16 = ToUtf16(paragraph);
  const int32_t length = utf16.text.length();
  line.levels.assign(paragraph.size(), 0);
  UErrorCode status = U_ZERO_ERROR;
  UBiDi* para = ubidi_openSized(length, 0, &status);
  UBiDi* sub = ubidi_openSized(length, 0, &status);
  const UBiDiLevel requested = direction == ParagraphDirection::LeftToRight   ? 0
                               : direction == ParagraphDirection::RightToLeft ? 1
                                                                              : UBIDI_DEFAULT_LTR;
  // ICU keeps a pointer to this buffer instead of copying it, so utf16 must outlive para. A failed
  // open above leaves its error in status, which this call passes through, so one check covers all
  // three.
  ubidi_setPara(para, utf16.text.getBuffer(), length, requested, nullptr, &status);
  if (U_FAILURE(status)) {
    Log::Error(std::string("Bidi order unavailable (ICU: ") + u_errorName(status) + ")");
    for (size_t i = begin; i < end; ++i) line.visual.push_back(i);
    ubidi_close(sub);
    ubidi_close(para);
    return line;
  }
  line.paragraphLevel = ubidi_getParaLevel(para) & 1;
  const UBiDiLevel* levels = ubidi_getLevels(para, &status);
  for (int32_t u = 0; u < length && levels; ++u) line.levels[utf16.codePointAt[size_t(u)]] = levels[u];
  // The line's units: [first unit of begin, first unit of end).
  int32_t from = 0, to = length;
  // Indices never decrease, so the last match wins. In "a", U+1F600, "b", the line [1, 2) gives
  // from = 1 and to = 3, both units of the pair.
  for (int32_t u = 0; u < length; ++u) {
    if (utf16.codePointAt[size_t(u)] < begin) from = u + 1;
    if (utf16.codePointAt[size_t(u)] < end) to = u + 1;
  }
  if (end <= begin) return ubidi_close(sub), ubidi_close(para), line;
  ubidi_setLine(para, from, to, sub, &status);
  const int32_t units = to - from;
  // Maps each visual position to a unit counted from the start of the line, hence the from added
  // when it is read.
  std::vector<int32_t> map(size_t(units > 0 ? units : 0));
  if (U_SUCCESS(status) && units > 0) ubidi_getVisualMap(sub, map.data(), &status);
  if (U_FAILURE(status)) {
    for (size_t i = begin; i < end; ++i) line.visual.push_back(i);
  } else {
    for (int32_t v = 0; v < units; ++v) {
      if (map[size_t(v)] < 0) continue;
      const size_t cp = utf16.codePointAt[size_t(from + map[size_t(v)])];
      // A code point outside the BMP is two units: keep it once.
      if (!line.visual.empty() && line.visual.back() == cp) continue;
      line.visual.push_back(cp);
    }
  }
  // The line object refers to data of its paragraph, so it is closed first.
  ubidi_close(sub);
  ubidi_close(para);
  return line;
}

}  // namespace engine
