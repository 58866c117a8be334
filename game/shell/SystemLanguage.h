#pragma once
// The device language as the game sees it, and where it comes from.
//
// The device locale is asked through a replaceable provider: the desktop default reads the
// first preferred locale of the window system; a phone port installs its own at start-up.
// Languages the game has no text column for read as one of the "any other" values or Unknown.

#include <functional>
#include <string>
#include <string_view>

namespace game {

enum class SystemLanguage {
  Arabic,
  Bulgarian,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown,
};

std::string_view SystemLanguageName(SystemLanguage language);

// The device locale as "language", "language_REGION" or "language-Script-REGION"
// (e.g. "fr", "zh_TW", "zh-Hant"); empty when unknown.
using LocaleProvider = std::function<std::string()>;
// Replaces the provider; an empty function restores the desktop default.
void SetLocaleProvider(LocaleProvider provider);
std::string DeviceLocale();
// The lower-case language code of a locale text ("zh_TW" -> "zh").
std::string LocaleLanguageCode(std::string_view locale);
// The language a locale text names; languages without a value here (Hindi among them) are Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace game
