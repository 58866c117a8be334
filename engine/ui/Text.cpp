/*
 * Rasterises a label into one cached texture and draws it as a quad, with the caret as a second
 * quad on top. Draw resolves the shown string, picks a pixel scale and font size, builds a
 * TextStyle from them, and rasterises again only if the renderer, style or string differs from the
 * cached one. Rasterizer metrics are in pixels, so they are divided by the pixel scale before
 * being placed in the local rect, where y grows upwards.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/TextKeys.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
HorizontalAlign HorizontalOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return HorizontalAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return HorizontalAlign::Right;
    default:
      return HorizontalAlign::Left;
  }
}
// Relies on TextAnchor listing three rows of three: MiddleRight is 5, and 5 / 3 gives 1.
int VerticalOf(TextAnchor a) {  // 0 upper, 1 middle, 2 lower
  return int(a) / 3;
}

}  // namespace

void Text::SetKeyResolver(KeyResolver resolver) {
  SetTextKeyResolver(std::move(resolver));
}

void Text::InvalidateKeys() {
  InvalidateTextKeys();
}

// The resolver's answer is kept until the key or the shared generation changes, so Draw can call
// this every frame without a lookup each time.
std::string Text::DisplayedText() const {
  if (textKey.empty()) return text;
  if (_resolvedGeneration != TextKeyGeneration() || _resolvedKey != textKey) {
    _resolved = ResolveTextKey(textKey);
    _resolvedKey = textKey;
    _resolvedGeneration = TextKeyGeneration();
  }
  return _resolved;
}

Text::~Text() {
  Release();
}

void Text::OnDestroy() {
  Release();
}

// Clearing the pointer makes a second call harmless, which matters because both OnDestroy and the
// destructor come here. Clearing _cached makes the next Draw rasterise again.
void Text::Release() {
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _textureOwner = nullptr;
  _cached = false;
}

// The caret is not part of the cached style, so toggling it never rasterises the text again.
void Text::SetCaret(bool visible, Color caretColor, float widthUnits) {
  _caretVisible = visible;
  _caretColor = caretColor;
  _caretWidth = widthUnits;
}

TextStyle Text::StyleFor(float pixelScale, float rectWidth, float size) const {
  TextStyle s;
  s.pixelSize = std::max(1, int(std::lround(size * pixelScale)));
  s.bold = fontStyle == FontStyle::Bold;
  // Alpha is forced to 1 to keep fades out of the style comparison in Draw; the real alpha is
  // applied when the texture is drawn.
  s.color = color.WithAlpha(1.0f);
  s.align = HorizontalOf(alignment);
  // A width of 0 means no wrapping, which Draw also tests for. Flooring keeps the wrapped block
  // from exceeding the rect by a fraction of a pixel.
  s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::floor(rectWidth * pixelScale) : 0.0f;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.fontFile = font;
  return s;
}

// Gives the font size in canvas units. The search measures the text several times, so its result
// is kept for the same string, rect, fontSize and scale. Without best fit, or with an empty string
// or rect, fontSize is returned as it is.
float Text::FittedFontSize(const std::string& shown, TextMetrics* metrics, float pixelScale) const {
  RectTransform* rt = GetGameObject().GetRectTransform();
  const Vector2 rect = rt ? Vector2{rt->GetRect().width, rt->GetRect().height} : Vector2{};
  // Metrics back in reference units.
  auto measure = [&](float size) {
    TextMetrics m = TextRasterizer::Measure(shown, StyleFor(pixelScale, rect.x, size));
    m.size = {m.size.x / pixelScale, m.size.y / pixelScale};
    return m;
  };
  auto fits = [&](const TextMetrics& m) { return FitsBox(m); };
  if (!resizeTextForBestFit || shown.empty() || rect.x <= 0 || rect.y <= 0) {
    if (metrics) *metrics = measure(fontSize);
    return fontSize;
  }
  if (_fitText != shown || !(_fitRect == rect) || _fitFrom != fontSize || _fitScale != pixelScale) {
    // The largest whole size that fits, found by halving [min, fontSize].
    float lo = std::min(resizeTextMinSize, fontSize), hi = fontSize;
    if (fits(measure(hi))) {
      lo = hi;
    } else {
      // From 10 to 40 the first try is 25; if it fits, the next is 32, and if that fails, 28. The
      // lower bound itself is never measured, so it is the result even when nothing fits.
      while (hi - lo > 1.0f) {
        const float mid = std::floor((lo + hi) * 0.5f);
        (fits(measure(mid)) ? lo : hi) = mid;
      }
    }
    _fitText = shown;
    _fitRect = rect;
    _fitFrom = fontSize;
    _fitScale = pixelScale;
    _fitSize = lo;
  }
  if (metrics) *metrics = measure(_fitSize);
  return _fitSize;
}

// Expects metrics in the rect's units, with half a unit of slack. A single line may be a third
// taller than the rect: height 30 accepts up to 40.5. When wrapping, width is judged by
// cutInsideWord instead, as lines already break at the rect's width.
bool Text::FitsBox(const TextMetrics& m) const {
  RectTransform* rt = GetGameObject().GetRectTransform();
  if (!rt) return true;
  const Rect r = rt->GetRect();
  if (m.fontMissing || m.cutInsideWord) return false;
  if (horizontalOverflow == HorizontalWrapMode::Overflow && m.size.x > r.width + 0.5f) return false;
  const float allowed = m.lineCount <= 1 ? r.height * (4.0f / 3.0f) : r.height;
  return m.size.y <= allowed + 0.5f;
}

Vector2 Text::PreferredSize() const {
  RectTransform* rt = GetGameObject().GetRectTransform();
  float width = rt ? rt->GetRect().width : 0.0f;
  // Scale 1 makes pixels equal canvas units. The configured fontSize is measured, not the best-fit
  // one.
  TextMetrics m = TextRasterizer::Measure(DisplayedText(), StyleFor(1.0f, width, fontSize));
  if (m.fontMissing) return Graphic::PreferredSize();
  return m.size;
}

void Text::Draw(Renderer& renderer, const UiDrawItem& item) {
  engine::Rect local = item.rect;
  const Affine2D& m = item.toScreen;
  // Pixels per local unit along x: the canvas scale times any scale of the object and above.
  float drawnScale = std::sqrt(m.a * m.a + m.b * m.b);
  if (drawnScale < 1e-4f) return;
  // Rasterised at the canvas scale times the object's own scale rounded to quarter octaves: a
  // label inside a scaling box (a pop, a punch) is drawn stretched between a few cached sizes
  // instead of being rasterised, and a font size opened, on every frame of the animation.
  float canvasScale = item.canvas ? item.canvas->ScaleFactor() : drawnScale;
  if (canvasScale < 1e-4f) canvasScale = drawnScale;
  float own = std::clamp(drawnScale / canvasScale, 0.125f, 8.0f);
  // An own scale of 1.1 is 0.55 quarter octaves, rounds to 1 and rasterises at 1.19; 1.05 rounds
  // to 0 and keeps the size for 1.
  float pixelScale = canvasScale * std::exp2(std::round(std::log2(own) * 4.0f) / 4.0f);
  const std::string shown = DisplayedText();
  const float size = resizeTextForBestFit ? FittedFontSize(shown, nullptr, pixelScale) : fontSize;
  TextStyle style = StyleFor(pixelScale, local.width, size);
  // The texture belongs to the renderer that created it, so another renderer needs a new one.
  // _cached is set even when no surface came back, so that case is not retried every frame.
  if (!_cached || _textureOwner != &renderer || style != _cachedStyle || shown != _cachedText) {
    Release();
    SDL_Surface* surface = TextRasterizer::Rasterize(shown, style, &_metrics);
    if (surface) {
      _texture = renderer.CreateTexture(surface);
      SDL_FreeSurface(surface);
    }
    _textureOwner = &renderer;
    _cachedStyle = style;
    _cachedText = shown;
    _cached = true;
  }
  ApplyClip(renderer, item);
  Color tint = DrawColor(item);
  // A missing font shows as a magenta box over the whole rect, and the caret is skipped.
  if (_metrics.fontMissing) {
    DrawTextureQuad(renderer, renderer.WhiteTexture(), nullptr, local, m, Color(1, 0, 1, item.alpha));
    return;
  }
  // Block size in local units, placed in the rect by the alignment.
  float w = _metrics.size.x / pixelScale, h = _metrics.size.y / pixelScale;
  float x = local.x, y = local.YMax() - h;
  switch (_cachedStyle.align) {
    case HorizontalAlign::Center:
      x = local.x + (local.width - w) * 0.5f;
      break;
    case HorizontalAlign::Right:
      x = local.XMax() - w;
      break;
    default:
      break;
  }
  // The wrap width was floored to whole pixels, so right alignment measures from that edge and not
  // from XMax: width 100.6 at scale 1 with a block of 60 starts 40 from the left.
  if (style.wrapWidth > 0) {
    // Wrapped lines are aligned inside the block; the block spans the rect's width.
    float bw = style.wrapWidth / pixelScale;
    if (_cachedStyle.align == HorizontalAlign::Center)
      x = local.x + (local.width - w) * 0.5f;
    else if (_cachedStyle.align == HorizontalAlign::Right)
      x = local.x + bw - w;
  }
  int v = VerticalOf(alignment);
  if (v == 1)
    y = local.y + (local.height - h) * 0.5f;
  else if (v == 2)
    y = local.y;
  if (_texture && tint.a > 0.0f) {
    // Glyphs are baked in their colours; only the alpha (and a state tint) is applied here.
    Color mod = Color(stateTint.r, stateTint.g, stateTint.b, tint.a);
    DrawTextureQuad(renderer, _texture, nullptr, {x, y, w, h}, m, mod);
  }
  if (_caretVisible) {
    // Without a measured line height the caret takes fontSize, which the division by pixelScale
    // brings back to local units.
    float lineH = (_metrics.lineHeight > 0 ? _metrics.lineHeight : fontSize * pixelScale) / pixelScale;
    float cx = shown.empty() ? x : x + _metrics.caret.x / pixelScale;
    // The caret's y is measured downwards from the block's top, hence the subtraction.
    float top = shown.empty() ? y + h : y + h - _metrics.caret.y / pixelScale;
    // An empty string has no block to follow, so the alignment alone places the caret. In a rect
    // from 0 to 100 with a line height of 40, middle alignment gives top = 70 and a caret from 30
    // to 70.
    if (shown.empty()) {
      top = v == 0 ? local.YMax() : (v == 1 ? local.y + (local.height + lineH) * 0.5f : local.y + lineH);
      cx = _cachedStyle.align == HorizontalAlign::Center
               ? local.Center().x
               : (_cachedStyle.align == HorizontalAlign::Right ? local.XMax() : local.x);
    }
    DrawTextureQuad(renderer, renderer.WhiteTexture(), nullptr, {cx, top - lineH, _caretWidth, lineH}, m,
                    _caretColor.WithAlpha(_caretColor.a * item.alpha));
  }
}

}  // namespace engine
