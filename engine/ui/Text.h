#pragma once
// A text label. Fonts come from the Noto families per script run (or `font`, a file under the
// content folder); the <color=...> tag colours parts of it.
//
// The label is rasterised at the pixel size it is drawn at and kept as one texture until its
// text, size, style, wrap width or colour changes: an unchanged label costs one copy per frame.
// Fades only change the texture's alpha and never rasterise again.
//
// A label with a `textKey` shows the string the installed resolver gives for that key (the
// game's UI text table in the current language) and ignores `text`; the engine itself knows no
// tables, so without a resolver the key is shown.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/render/TextRasterizer.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  ~Text() override;

  std::string text;
  std::string textKey;     // non-empty: the resolver's string for it is shown instead of `text`
  std::string font;        // empty: Noto by script
  float fontSize = 40.0f;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1.0f;
  bool richText = true;

  void Draw(Renderer& renderer, const UiDrawItem& item) override;
  // The size the whole text needs at the canvas's reference scale (wrapped to the current
  // width when wrapping).
  Vector2 PreferredSize() const override;

  // What the label shows: the resolved `textKey`, or `text`.
  std::string DisplayedText() const;

  // Turns a text key into the string to show; installed by the game at start-up.
  using KeyResolver = std::function<std::string(std::string_view key)>;
  static void SetKeyResolver(KeyResolver resolver);
  // Makes every keyed label resolve its key again (the language or the table changed).
  static void InvalidateKeys();

  // A caret after the last character (input fields), drawn in `caretColor`.
  void SetCaret(bool visible, Color caretColor, float widthUnits = 4.0f);

  static void Register(TypeBuilder<Text>& t);
  std::string TypeName() const override { return "Text"; }

 private:
  void OnDestroy() override;
  TextStyle StyleFor(float pixelScale, float rectWidth) const;
  void Release();

  SDL_Texture* _texture = nullptr;
  Renderer* _textureOwner = nullptr;
  std::string _cachedText;
  TextStyle _cachedStyle;
  TextMetrics _metrics;
  bool _cached = false;
  mutable std::string _resolvedKey;
  mutable std::string _resolved;
  mutable uint64_t _resolvedGeneration = 0;
  bool _caretVisible = false;
  Color _caretColor = Color::Black();
  float _caretWidth = 4.0f;
};

}  // namespace engine
