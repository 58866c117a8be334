#pragma once
// Lays out and rasterises a label: rich-text colour spans, one font per script run (with the
// fallback chain), greedy word wrapping (every CJK character is a break opportunity), line
// spacing and horizontal alignment. Sizes are in pixels of the target.

#include <cstdint>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
  int pixelSize = 32;
  bool bold = false;
  Color color = Color::White();  // of the text outside colour tags; alpha is applied when drawn
  HorizontalAlign align = HorizontalAlign::Left;
  float wrapWidth = 0.0f;  // <= 0: lines break only at newlines
  float lineSpacing = 1.0f;
  bool richText = true;
  std::string fontFile;  // empty: the Noto families by script

  bool operator==(const TextStyle&) const = default;
};

struct TextMetrics {
  Vector2 size;  // of the whole block
  int lineCount = 0;
  Vector2 caret;             // where a caret after the last character goes (top of its line)
  float lineHeight = 0.0f;   // advance of one line
  bool fontMissing = false;  // the named font file failed: draw a placeholder instead
  bool cutInsideWord = false;  // a word wider than the wrap width had to be cut
};

class TextRasterizer {
 public:
  static TextMetrics Measure(std::string_view text, const TextStyle& style);
  // A new ARGB8888 surface the caller frees, or nullptr for empty text or a missing font.
  static SDL_Surface* Rasterize(std::string_view text, const TextStyle& style,
                                TextMetrics* metrics = nullptr);
  // Rasterize calls that produced a surface since start-up (the label cache is judged by it).
  static uint64_t RasterCount();
};

}  // namespace engine
