/*
 * Turns the device's locale text into one of the game's language values. DeviceLocale gets the
 * text from the installed provider or, without one, from SDL; LanguageFromLocale cuts it down to a
 * language code and looks that up. Chinese is settled before the table lookup because its script
 * or region decides the value. The provider is the only state that changes, and it is asked afresh
 * on each call.
 */
#include "game/shell/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace game {

namespace {

// Built on first use, so a provider can be set even while other static objects are being
// initialised. An empty function stands for the desktop default.
LocaleProvider& Provider() {
  static LocaleProvider provider;
  return provider;
}

// Joins the first preferred locale into one text: language "en" with country "US" gives "en_US",
// and without a country just "en". No list, or a first entry without a language, gives an empty
// text.
std::string DesktopLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string out;
  if (locales[0].language) {
    out = locales[0].language;
    if (locales[0].country) out += std::string("_") + locales[0].country;
  }
  // The language and country strings belong to this list, so they are copied into the result
  // before it is freed.
  SDL_free(locales);
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

constexpr std::array<std::pair<SystemLanguage, std::string_view>, 31> kNames{{
    {SystemLanguage::Arabic, "Arabic"},         {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Chinese, "Chinese"},       {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},           {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},           {SystemLanguage::English, "English"},
    {SystemLanguage::Finnish, "Finnish"},       {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},         {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},         {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Indonesian, "Indonesian"}, {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},     {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Norwegian, "Norwegian"},   {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},       {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},       {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},       {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"}, {SystemLanguage::Unknown, "Unknown"},
}};

// Keep the array size equal to the number of entries: a spare slot would hold an empty code with
// the first enumerator, and an empty locale would then read as Arabic. Hebrew, Indonesian and
// Norwegian are listed under two codes each.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 28> kCodes{{
    {"ar", SystemLanguage::Arabic},     {"bg", SystemLanguage::Bulgarian},  {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"nb", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},
}};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  return "Unknown";
}

void SetLocaleProvider(LocaleProvider provider) { Provider() = std::move(provider); }

std::string DeviceLocale() { return Provider() ? Provider()() : DesktopLocale(); }

std::string LocaleLanguageCode(std::string_view locale) {
  const size_t end = locale.find_first_of("-_.@");
  // Without a separator, end is npos and substr takes the whole text, so "fr" stays "fr" while
  // "pt_BR" becomes "pt".
  return Lower(locale.substr(0, end));
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
  const std::string code = LocaleLanguageCode(locale);
  // For "zh_TW" the rest is "_tw", which matches "tw"; "zh_CN" matches no mark and falls to
  // Simplified. The plain Chinese value is never returned from here.
  if (code == "zh") {
    // Traditional characters: the script says so, or the region uses them.
    const std::string rest = Lower(locale.substr(code.size()));
    for (std::string_view mark : {"hant", "tw", "hk", "mo"})
      if (rest.find(mark) != std::string::npos) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  // These two codes are not in kCodes, so they have to be tested before the lookup gives up with
  // Unknown.
  if (code == "uk") return SystemLanguage::Ukrainian;
  if (code == "vi") return SystemLanguage::Vietnamese;
  for (const auto& [c, value] : kCodes)
    if (c == code) return value;
  return SystemLanguage::Unknown;
}

}  // namespace game
