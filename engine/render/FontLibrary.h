#pragma once
// The fonts text is drawn with. System text uses the Noto families, one per script (Latin,
// Cyrillic, Greek and Vietnamese share the base family; CJK, Arabic, Hebrew, Thai and Devanagari have
// their own), found by file name in a list of font folders, with a fallback chain for
// characters the first choice lacks. A label may instead name a font file of its own under
// the content folder.
//
// Process-wide and main-thread only: measuring text (layout) needs fonts even without a
// renderer. Opened fonts live until Shutdown() or process exit.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

namespace engine {

enum class Script { Common, Latin, Cjk, Arabic, Thai, Devanagari, Hebrew };

// The script a character belongs to for font choice; Common for spaces, digits and
// punctuation, which take the script of the text around them.
Script ScriptOf(char32_t codepoint);
bool IsRightToLeft(Script script);

class FontLibrary {
 public:
  static FontLibrary& Shared();

  // Folders searched for the Noto files, in order. Defaults: the content fonts folder, then
  // the Debian Noto folders.
  std::vector<std::filesystem::path> searchDirs;

  // The font for `script` at `pixelSize`, or nullptr when no file of the family was found
  // (logged once per family).
  TTF_Font* ForScript(Script script, bool bold, int pixelSize);
  // The first font of the fallback chain that has a glyph for `codepoint`, else the base font.
  TTF_Font* ForCharacter(char32_t codepoint, Script script, bool bold, int pixelSize);
  // A font file under the content folder (or absolute). nullptr when it is missing or not a
  // font: one error names the file, later calls stay quiet.
  TTF_Font* FromFile(std::string_view path, int pixelSize);

  void Shutdown();

 private:
  FontLibrary();
  ~FontLibrary();
  struct Family {
    std::vector<std::string> files;  // candidates, first found wins
    long faceIndex = 0;
    const char* scriptTag = nullptr;  // shaping script (ISO 15924)
    bool rtl = false;
  };
  const Family& FamilyOf(Script script, bool bold) const;
  std::filesystem::path Find(const Family& family);
  TTF_Font* Open(const std::filesystem::path& file, long faceIndex, int pixelSize, const Family* family);

  bool _ready = false;
  std::map<std::string, TTF_Font*> _open;               // "file#index@size"
  std::map<std::string, std::filesystem::path> _found;  // family key -> file ("" when none)
  std::map<std::string, bool> _badFiles;
};

}  // namespace engine
