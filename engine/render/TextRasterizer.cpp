#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <vector>

#include <SDL_ttf.h>
#include <unicode/uchar.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextBreaks.h"

namespace engine {

namespace {

uint64_t g_rasterCount = 0;

struct Glyph {
  char32_t cp;
  Color color;
  Script script;
  TTF_Font* font;
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Invalid bytes become U+FFFD rather than ending the text.
void DecodeUtf8(std::string_view s, Color color, std::vector<Glyph>& out) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    int len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b >> 5) == 0x6 && i + 1 < s.size()) {
      cp = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((b >> 4) == 0xE && i + 2 < s.size()) {
      cp = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((b >> 3) == 0x1E && i + 3 < s.size()) {
      cp = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back({cp, color, Script::Common, nullptr});
    i += len;
  }
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

struct Run {
  size_t begin, end;  // glyph indices
  TTF_Font* font;
  Color color;
  std::string utf8;
  int width = 0;
};

struct Line {
  size_t begin = 0, end = 0;  // glyphs, trailing spaces included
  std::vector<Run> runs;
  float width = 0;      // without trailing spaces
  float fullWidth = 0;  // with them (for the caret)
  int ascent = 0;
  int height = 0;
  bool rtl = false;  // its paragraph is right to left
};

// Characters with a right-to-left direction of their own (or the controls that start one):
// a paragraph without any is laid out left to right without asking the bidi algorithm.
bool MayBeRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067 || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

class Layout {
 public:
  Layout(std::string_view text, const TextStyle& style) : _style(style) {
    auto spans = style.richText ? ParseRichText(text, style.color)
                                : std::vector<RichSpan>{{std::string(text), style.color}};
    for (auto& s : spans) DecodeUtf8(s.text, s.color, _glyphs);
    AssignFonts();
    if (_missing) return;
    BreakLines();
  }

  bool Missing() const { return _missing; }
  bool CutWord() const { return _cutWord; }
  std::vector<Line>& Lines() { return _lines; }
  float Width() const {
    float w = 0;
    for (auto& l : _lines) w = std::max(w, l.width);
    return w;
  }
  float Height() const {
    if (_lines.empty()) return 0;
    float h = 0;
    for (size_t i = 0; i + 1 < _lines.size(); ++i) h += Advance(_lines[i]);
    return h + _lines.back().height;
  }
  float Advance(const Line& l) const { return float(l.height) * _style.lineSpacing; }
  int BaseHeight() const { return _baseHeight; }
  const std::vector<Glyph>& Glyphs() const { return _glyphs; }

 private:
  void AssignFonts() {
    FontLibrary& lib = FontLibrary::Shared();
    TTF_Font* custom = nullptr;
    if (!_style.fontFile.empty()) {
      custom = lib.FromFile(_style.fontFile, _style.pixelSize);
      if (!custom) {
        _missing = true;
        return;
      }
    }
    TTF_Font* base = custom ? custom : lib.ForScript(Script::Latin, _style.bold, _style.pixelSize);
    if (!base) {
      _missing = true;
      return;
    }
    _baseHeight = TTF_FontLineSkip(base);
    for (auto& g : _glyphs) g.script = ScriptOf(g.cp);
    // Neutral characters take the script before them, or after them at the start.
    Script prev = Script::Common;
    for (auto& g : _glyphs) {
      if (g.cp == '\n') {
        prev = Script::Common;
        continue;
      }
      if (g.script == Script::Common)
        g.script = prev;
      else
        prev = g.script;
    }
    Script next = Script::Latin;
    for (size_t i = _glyphs.size(); i-- > 0;) {
      if (_glyphs[i].script == Script::Common)
        _glyphs[i].script = next;
      else
        next = _glyphs[i].script;
    }
    for (auto& g : _glyphs) {
      if (g.cp == '\n') continue;
      g.font = custom ? custom : lib.ForCharacter(g.cp, g.script, _style.bold, _style.pixelSize);
      if (!g.font) g.font = base;
    }
  }

  // Runs of one font and one colour over [begin, end).
  std::vector<Run> MakeRuns(size_t begin, size_t end) const {
    std::vector<Run> runs;
    for (size_t i = begin; i < end; ++i) {
      const Glyph& g = _glyphs[i];
      if (runs.empty() || runs.back().font != g.font || !(runs.back().color == g.color))
        runs.push_back({i, i, g.font, g.color, {}});
      runs.back().end = i + 1;
      AppendUtf8(runs.back().utf8, g.cp);
    }
    for (auto& r : runs) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(r.font, r.utf8.c_str(), &w, &h) == 0) r.width = w;
    }
    return runs;
  }

  float WidthOf(size_t begin, size_t end) const {
    float w = 0;
    for (auto& r : MakeRuns(begin, end)) w += float(r.width);
    return w;
  }

  // The runs of [begin, end) in visual order, left to right: the bidi algorithm orders the
  // directional runs of the line; inside a right-to-left one the font runs go from the right,
  // and each font run is shaped in its own direction.
  std::vector<Run> VisualRuns(size_t begin, size_t end) const {
    if (!_paragraphBidi || begin >= end) return MakeRuns(begin, end);
    const BidiLine bidi = BidiReorder(_paragraph, begin - _paragraphBegin, end - _paragraphBegin,
                                      ParagraphDirection::Auto);
    std::vector<Run> out;
    size_t v = 0;
    while (v < bidi.visual.size()) {
      // A directional run: visually adjacent characters of one level, logically contiguous.
      const size_t first = bidi.visual[v];
      const int level = bidi.levels[first];
      size_t lo = first, hi = first, w = v + 1;
      while (w < bidi.visual.size() && bidi.levels[bidi.visual[w]] == level &&
             (bidi.visual[w] == hi + 1 || bidi.visual[w] + 1 == lo)) {
        lo = std::min(lo, bidi.visual[w]);
        hi = std::max(hi, bidi.visual[w]);
        ++w;
      }
      std::vector<Run> runs = MakeRuns(_paragraphBegin + lo, _paragraphBegin + hi + 1);
      const bool rtl = level % 2 == 1;
      if (rtl) std::reverse(runs.begin(), runs.end());
      for (Run& r : runs) {
        // A font shapes in its script's direction: a run of the other direction (Arabic-Indic
        // digits at a left-to-right level, Latin punctuation at a right-to-left one) is given
        // to it reversed, so it comes out in the run's own order; brackets are mirrored.
        if (IsRightToLeft(_glyphs[r.begin].script) == rtl) continue;
        r.utf8.clear();
        for (size_t g = r.end; g-- > r.begin;) AppendUtf8(r.utf8, rtl ? char32_t(u_charMirror(UChar32(_glyphs[g].cp))) : _glyphs[g].cp);
      }
      for (auto& r : runs) out.push_back(std::move(r));
      v = w;
    }
    return out;
  }

  void FinishLine(size_t begin, size_t end) {
    Line line;
    line.rtl = _paragraphRtl;
    line.begin = begin;
    line.end = end;
    size_t visibleEnd = end;
    while (visibleEnd > begin && IsSpace(_glyphs[visibleEnd - 1].cp)) --visibleEnd;
    for (auto& r : MakeRuns(begin, end)) line.fullWidth += float(r.width);
    // Trailing spaces are not drawn: in a right-to-left line they would stand at its left.
    line.runs = VisualRuns(begin, visibleEnd);
    line.width = 0;
    for (auto& r : line.runs) line.width += float(r.width);
    int ascent = 0, descent = 0, skip = _baseHeight;
    for (auto& r : line.runs) {
      ascent = std::max(ascent, TTF_FontAscent(r.font));
      descent = std::max(descent, -TTF_FontDescent(r.font));
      skip = std::max(skip, TTF_FontLineSkip(r.font));
    }
    if (line.runs.empty()) ascent = _baseHeight * 4 / 5;
    line.ascent = ascent;
    line.height = std::max(skip, ascent + descent);
    _lines.push_back(std::move(line));
  }

  void BreakLines() {
    const bool wrap = _style.wrapWidth > 0;
    size_t i = 0;
    const size_t n = _glyphs.size();
    while (true) {
      // One paragraph: [i, end).
      size_t end = i;
      while (end < n && _glyphs[end].cp != '\n') ++end;
      _paragraphBegin = i;
      _paragraph.clear();
      _paragraphBidi = false;
      for (size_t k = i; k < end; ++k) {
        _paragraph += _glyphs[k].cp;
        if (MayBeRightToLeft(_glyphs[k].cp)) _paragraphBidi = true;
      }
      _paragraphRtl = _paragraphBidi && BidiReorder(_paragraph, 0, 0).paragraphLevel == 1;
      if (!wrap || WidthOf(i, end) <= _style.wrapWidth) {
        // A paragraph that fits the width is one line wherever it could break: the break
        // iterator (its rules and dictionaries) is not needed for it.
        FinishLine(i, end);
      } else {
        // Lines are filled greedily with the segments between the break opportunities of the
        // Unicode line breaking rules for the language in use.
        const std::vector<size_t> breaks = LineBreakOpportunities(_paragraph, TextLocale());
        size_t lineBegin = i, pos = i;
        float lineWidth = 0;
        for (size_t b : breaks) {
          const size_t segEnd = i + b;
          if (segEnd <= pos) continue;
          size_t visEnd = segEnd;
          while (visEnd > pos && IsSpace(_glyphs[visEnd - 1].cp)) --visEnd;
          float visWidth = WidthOf(pos, visEnd);
          if (pos > lineBegin && lineWidth + visWidth > _style.wrapWidth) {
            FinishLine(lineBegin, pos);
            lineBegin = pos;
            lineWidth = 0;
          }
          // A segment wider than a whole line (an address, a long number) is cut where it
          // fills the line, so it never runs out of its rectangle.
          while (visWidth > _style.wrapWidth && visEnd - pos > 1) {
            size_t cut = pos + 1;
            while (cut < visEnd && WidthOf(pos, cut + 1) <= _style.wrapWidth) ++cut;
            if (cut >= visEnd) break;
            _cutWord = true;
            FinishLine(pos, cut);
            lineBegin = pos = cut;
            lineWidth = 0;
            visWidth = WidthOf(pos, visEnd);
          }
          lineWidth += WidthOf(pos, segEnd);
          pos = segEnd;
        }
        FinishLine(lineBegin, end);
      }
      if (end >= n) break;
      i = end + 1;
    }
  }

  const TextStyle& _style;
  std::vector<Glyph> _glyphs;
  std::vector<Line> _lines;
  int _baseHeight = 0;
  bool _missing = false;
  bool _cutWord = false;
  bool _paragraphRtl = false;
  bool _paragraphBidi = false;
  size_t _paragraphBegin = 0;
  std::u32string _paragraph;
};

float AlignOffset(HorizontalAlign align, float blockWidth, float lineWidth) {
  switch (align) {
    case HorizontalAlign::Center:
      return std::floor((blockWidth - lineWidth) * 0.5f);
    case HorizontalAlign::Right:
      return blockWidth - lineWidth;
    default:
      return 0;
  }
}

TextMetrics MetricsOf(Layout& layout, const TextStyle& style) {
  TextMetrics m;
  if (layout.Missing()) {
    m.fontMissing = true;
    return m;
  }
  auto& lines = layout.Lines();
  m.lineCount = int(lines.size());
  m.cutInsideWord = layout.CutWord();
  float w = layout.Width();
  m.size = {std::ceil(w), std::ceil(layout.Height())};
  m.lineHeight = lines.empty() ? float(layout.BaseHeight()) : layout.Advance(lines.front());
  float y = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) y += layout.Advance(lines[i]);
  if (!lines.empty()) {
    const Line& last = lines.back();
    m.caret = {AlignOffset(style.align, w, last.width) + last.fullWidth, y};
  }
  return m;
}

}  // namespace

TextMetrics TextRasterizer::Measure(std::string_view text, const TextStyle& style) {
  Layout layout(text, style);
  return MetricsOf(layout, style);
}

SDL_Surface* TextRasterizer::Rasterize(std::string_view text, const TextStyle& style, TextMetrics* metrics) {
  Layout layout(text, style);
  TextMetrics m = MetricsOf(layout, style);
  if (metrics) *metrics = m;
  if (m.fontMissing || m.size.x < 1 || m.size.y < 1) return nullptr;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, int(m.size.x), int(m.size.y), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  SDL_FillRect(target, nullptr, 0);
  float y = 0;
  for (auto& line : layout.Lines()) {
    float x = AlignOffset(style.align, m.size.x, line.width);
    // The runs are in visual order already; each is shaped in its own direction.
    for (auto& run : line.runs) {
      bool blank =
          std::all_of(run.utf8.begin(), run.utf8.end(), [](char c) { return c == ' ' || c == '\t'; });
      if (!blank) {
        SDL_Color c;
        Color opaque = run.color.WithAlpha(1.0f);
        opaque.ToRgba8(c.r, c.g, c.b, c.a);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), c)) {
          // Copied, not blended: blending onto the transparent target would darken the edges.
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
          SDL_Rect dst{int(x), int(y) + (line.ascent - TTF_FontAscent(run.font)), s->w, s->h};
          SDL_BlitSurface(s, nullptr, target, &dst);
          SDL_FreeSurface(s);
        }
      }
      x += float(run.width);
    }
    y += layout.Advance(line);
  }
  ++g_rasterCount;
  return target;
}

uint64_t TextRasterizer::RasterCount() {
  return g_rasterCount;
}

}  // namespace engine
