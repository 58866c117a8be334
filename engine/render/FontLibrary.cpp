/*
 * Turns characters into scripts and scripts into opened SDL_ttf fonts. A request goes from script
 * and weight to a family of candidate files, then to a path on disk, then to a handle opened at
 * one pixel size. The path and handle steps each have a cache that remembers failures as well as
 * hits. Fallback by character is built on the lookup by script, while a font file named by path
 * skips the families. SDL_ttf starts with the first open, and shutting down closes the handles, so
 * pointers handed out earlier must not be used after it.
 */
#include "engine/render/FontLibrary.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

Script ScriptOf(char32_t c) {
  if (c < 0x80) {
    // Digits are strong left-to-right text: inside Arabic they form runs of their own, so a
    // number is not shaped right to left ("120", not "021").
    bool strong = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return strong ? Script::Latin : Script::Common;
  }
  // The ranges are tested in order and the first match wins. The Arabic presentation forms start
  // at U+FB50, right after the Hebrew ones end at U+FB4F, so an edit to one bound has to respect
  // the other.
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return Script::Arabic;
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return Script::Hebrew;
  if (c >= 0x0E00 && c <= 0x0E7F) return Script::Thai;
  if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return Script::Devanagari;
  // Besides ideographs this takes in kana, Hangul and the fullwidth forms, and every code point
  // from U+20000 up. A character such as U+1F600 lies below that and falls through to Latin.
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
      (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000)
    return Script::Cjk;
  // U+00AA, U+00B5 and U+00BA are letters amid Latin-1 punctuation, so they are left out and end
  // up Latin. The signs U+00D7 and U+00F7 sit among Latin letters and are picked out one by one.
  if ((c >= 0x2000 && c <= 0x206F) || c == 0x00A0 ||
      (c >= 0x00A1 && c <= 0x00BF && c != 0x00AA && c != 0x00B5 && c != 0x00BA) || c == 0x00D7 || c == 0x00F7)
    return Script::Common;
  return Script::Latin;  // Latin extensions, Vietnamese, Greek, Cyrillic: the base family
}

bool IsRightToLeft(Script script) {
  return script == Script::Arabic || script == Script::Hebrew;
}

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  searchDirs = {ContentRoot() / "fonts", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                "/usr/share/fonts/truetype/noto-ui", "/usr/local/share/fonts"};
}

FontLibrary::~FontLibrary() {
  Shutdown();
}

// Does nothing unless Open has started SDL_ttf, so the destructor may follow an explicit call.
// Fonts are closed before TTF_Quit, and null entries are remembered failures with nothing to
// close. The found paths and the bad file list stay, so a later Open starts the library again and
// reuses them.
void FontLibrary::Shutdown() {
  if (!_ready) return;
  for (auto& [key, font] : _open)
    if (font) TTF_CloseFont(font);
  _open.clear();
  TTF_Quit();
  _ready = false;
}

// The families are function statics, so the returned reference stays valid after the call. Each
// bold list ends with a regular file, which makes a missing bold face fall back to normal weight.
// The first file name doubles as the cache key in Find and therefore has to be unique among the
// families.
const FontLibrary::Family& FontLibrary::FamilyOf(Script script, bool bold) const {
  static const Family latin{{"NotoSans-Regular.ttf", "NotoSansUI-Regular.ttf"}, 0, "Latn", false};
  static const Family latinBold{
      {"NotoSans-Bold.ttf", "NotoSansUI-Bold.ttf", "NotoSans-Regular.ttf"}, 0, "Latn", false};
  // Face 2 of the collection is the Simplified Chinese one; its Kana and Hangul are complete.
  static const Family cjk{{"NotoSansCJK-Regular.ttc", "NotoSansCJKsc-Regular.otf"}, 2, "Hani", false};
  static const Family cjkBold{{"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}, 2, "Hani", false};
  static const Family arabic{
      {"NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf", "NotoSansArabicUI-Regular.ttf"},
      0,
      "Arab",
      true};
  static const Family arabicBold{
      {"NotoSansArabic-Bold.ttf", "NotoNaskhArabic-Bold.ttf", "NotoSansArabic-Regular.ttf"}, 0, "Arab", true};
  static const Family thai{
      {"NotoSansThai-Regular.ttf", "NotoSansThaiUI-Regular.ttf", "NotoLoopedThai-Regular.ttf"},
      0,
      "Thai",
      false};
  static const Family thaiBold{{"NotoSansThai-Bold.ttf", "NotoSansThai-Regular.ttf"}, 0, "Thai", false};
  static const Family deva{
      {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagariUI-Regular.ttf"}, 0, "Deva", false};
  static const Family devaBold{
      {"NotoSansDevanagari-Bold.ttf", "NotoSansDevanagari-Regular.ttf"}, 0, "Deva", false};
  static const Family hebrew{{"NotoSansHebrew-Regular.ttf", "NotoSerifHebrew-Regular.ttf"}, 0, "Hebr", true};
  static const Family hebrewBold{{"NotoSansHebrew-Bold.ttf", "NotoSansHebrew-Regular.ttf"}, 0, "Hebr", true};
  switch (script) {
    case Script::Hebrew:
      return bold ? hebrewBold : hebrew;
    case Script::Cjk:
      return bold ? cjkBold : cjk;
    case Script::Arabic:
      return bold ? arabicBold : arabic;
    case Script::Thai:
      return bold ? thaiBold : thai;
    case Script::Devanagari:
      return bold ? devaBold : deva;
    default:
      return bold ? latinBold : latin;
  }
}

// File name order outranks folder order: the first candidate is looked for in every folder before
// the second is tried at all. An empty path is cached too, so a missing family is logged once, and
// changing searchDirs has no effect on a family already looked up.
std::filesystem::path FontLibrary::Find(const Family& family) {
  const std::string key = family.files.front();
  auto it = _found.find(key);
  if (it != _found.end()) return it->second;
  std::filesystem::path hit;
  for (const auto& name : family.files) {
    for (const auto& dir : searchDirs) {
      // With an error code the check reports a missing or unreadable folder as false instead of
      // throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(dir / name, ec)) {
        hit = dir / name;
        break;
      }
    }
    if (!hit.empty()) break;
  }
  if (hit.empty())
    Log::Error("Font " + key + ": not found in any font folder (install the Debian Noto font packages)");
  _found[key] = hit;
  return hit;
}

TTF_Font* FontLibrary::Open(const std::filesystem::path& file, long faceIndex, int pixelSize,
                            const Family* family) {
  if (!_ready) {
    // SDL_ttf counts its users: every TTF_Init here is paired with the TTF_Quit of Shutdown.
    if (TTF_Init() != 0) {
      Log::Error(std::string("Fonts: TTF_Init failed: ") + TTF_GetError());
      return nullptr;
    }
    _ready = true;
  }
  // Sizes of 0 and below become 1 before the key is built, so they share one entry.
  pixelSize = std::max(1, pixelSize);
  const std::string key = file.string() + "#" + std::to_string(faceIndex) + "@" + std::to_string(pixelSize);
  auto it = _open.find(key);
  if (it != _open.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), pixelSize, faceIndex);
  // A family's face index is meant for its collection file. A single-face candidate has no face 2,
  // so face 0 is tried; the entry keeps the index that was asked for.
  if (!font && faceIndex != 0) font = TTF_OpenFontIndex(file.string().c_str(), pixelSize, 0);
  if (font && family) {
    if (family->scriptTag) TTF_SetFontScriptName(font, family->scriptTag);
    TTF_SetFontDirection(font, family->rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  }
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    Log::Debug("Font opened: " + file.string() + " face " + std::to_string(faceIndex) + " size " +
               std::to_string(pixelSize));
  }
  // A null result is stored as well, so a file that failed at this size is not opened again until
  // Shutdown clears the map.
  _open[key] = font;
  return font;
}

// The retry asks for Latin, which the condition excludes from another retry, so it goes one level
// deep at most. It covers only a missing file: a file that is found but does not open gives
// nullptr.
TTF_Font* FontLibrary::ForScript(Script script, bool bold, int pixelSize) {
  const Family& family = FamilyOf(script, bold);
  auto file = Find(family);
  if (file.empty()) {
    if (script != Script::Latin && script != Script::Common) return ForScript(Script::Latin, bold, pixelSize);
    return nullptr;
  }
  return Open(file, family.faceIndex, pixelSize, &family);
}

// Tries the requested script, then the chain in its fixed order. A Thai letter asked for as Latin
// is tested against Latin, Cjk and Arabic before Thai supplies it. If no font has the glyph, the
// first font is returned even though it lacks it, and that may be nullptr.
TTF_Font* FontLibrary::ForCharacter(char32_t codepoint, Script script, bool bold, int pixelSize) {
  TTF_Font* first = ForScript(script, bold, pixelSize);
  if (first && TTF_GlyphIsProvided32(first, codepoint)) return first;
  static constexpr Script kChain[] = {Script::Latin, Script::Cjk, Script::Arabic, Script::Thai,
                                      Script::Devanagari, Script::Hebrew};
  for (Script s : kChain) {
    if (s == script) continue;
    TTF_Font* f = ForScript(s, bold, pixelSize);
    if (f && TTF_GlyphIsProvided32(f, codepoint)) return f;
  }
  return first;
}

// Failures are remembered under the path as given, without the size, so one failed load silences
// that path for all sizes. No family is passed to Open, so script and direction are not set on the
// font.
TTF_Font* FontLibrary::FromFile(std::string_view path, int pixelSize) {
  const std::string key(path);
  if (_badFiles.count(key)) return nullptr;
  auto file = ResolveContentPath(path);
  std::error_code ec;
  TTF_Font* font = nullptr;
  std::string why;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = "file not found";
  } else {
    font = Open(file, 0, pixelSize, nullptr);
    if (!font) why = TTF_GetError();
  }
  if (!font) {
    Log::Error("Font " + file.string() + ": cannot load (" + why +
               "); the text is drawn as a magenta placeholder. Expected a TrueType or OpenType file");
    _badFiles[key] = true;
  }
  return font;
}

}  // namespace engine
