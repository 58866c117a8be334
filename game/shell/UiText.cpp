/*
 * Looks up interface texts by key in the current language, falling back to English and then to the
 * key itself. One shared store holds both languages; it is filled by LoadUiTexts, or by the first
 * lookup if nobody has loaded it yet. Lookups feed FillPlaceholders when arguments are given, and
 * the installed resolver sends Text keys down the same path.
 */
#include "game/shell/UiText.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/LocaleFormat.h"
#include "engine/render/TextBreaks.h"
#include "engine/ui/Text.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SystemLanguage.h"
#include "game/shell/TextTable.h"

namespace game {

namespace {

constexpr const char* kTable = "Xml/XmlUiText";

// loaded means that a load was tried, not that it succeeded; error tells the two apart. logged
// holds the keys already warned about since the last load.
struct Store {
  bool loaded = false;
  std::string column;
  std::string error;
  UiTexts current;
  UiTexts english;
  std::set<std::string, std::less<>> logged;
};

Store& TheStore() {
  static Store store;
  return store;
}

// A living LanguageManager decides the column; before one exists, the device locale does.
std::string DefaultColumn() {
  if (LanguageManager* manager = LanguageManager::instance.Get())
    return LanguageManager::ColumnFor(manager->language);
  return LanguageManager::ColumnFor(LanguageFromLocale(DeviceLocale()));
}

Store& Loaded() {
  Store& store = TheStore();
  if (!store.loaded) LoadUiTexts(DefaultColumn());
  return store;
}

void LogOnce(Store& store, std::string_view key, const std::string& message) {
  if (store.logged.count(key)) return;
  store.logged.emplace(key);
  engine::Log::Warning(message);
}

}  // namespace

std::string UiArg::Digits(long long value) { return engine::FormatNumber(double(value), 0, 0, false); }

// Maps a table column to the locale tag given to the engine, such as "cntrtext" to "zh-Hant"; an
// unknown column gives "en".
std::string LocaleOfColumn(std::string_view column) {
  static const std::map<std::string_view, const char*> kLocales = {
      {"etext", "en"},  {"ctext", "zh-Hans"}, {"cntrtext", "zh-Hant"}, {"dutext", "nl"}, {"ftext", "fr"},
      {"gtext", "de"},  {"idtext", "id"},     {"jtext", "ja"},         {"kotext", "ko"}, {"potext", "pl"},
      {"ptext", "pt"},  {"rotext", "ro"},     {"rtext", "ru"},         {"estext", "es"}, {"thtext", "th"},
      {"trtext", "tr"}, {"uktext", "uk"},     {"vntext", "vi"},        {"artext", "ar"}, {"hitext", "hi"}};
  auto it = kLocales.find(column);
  return it == kLocales.end() ? "en" : it->second;
}

void LoadUiTexts(std::string_view column) {
  Store& store = TheStore();
  engine::SetTextLocale(LocaleOfColumn(column));
  // Set before the file is read, so a missing or malformed table is not read again on every
  // lookup.
  store.loaded = true;
  store.column = std::string(column);
  store.error.clear();
  store.current.clear();
  store.english.clear();
  store.logged.clear();
  engine::Text::InvalidateKeys();
  std::string xml;
  if (!ReadTextResource(kTable, xml, store.error)) {
    engine::Log::Error(store.error);
    return;
  }
  const std::string file = TextResourceFile(kTable).string();
  UiTextsResult english = ParseUiTexts(xml, file, "etext");
  if (!english.error.empty()) {
    store.error = std::move(english.error);
    engine::Log::Error(store.error);
    return;
  }
  store.english = std::move(english.texts);
  // English has just passed the same structural checks on the same text, so the second parse
  // cannot fail on its own and its error is not looked at.
  store.current = column == "etext" ? store.english : ParseUiTexts(xml, file, column).texts;
}

const std::string& UiTextColumn() {
  return TheStore().column;
}

const std::string& UiTextLoadError() {
  return TheStore().error;
}

void ResetUiTexts() {
  Store& store = TheStore();
  // Clearing loaded makes the next lookup load again with the default column, not the one used
  // before.
  store = Store();
  engine::Text::InvalidateKeys();
}

std::string UiText(std::string_view key) {
  Store& store = Loaded();
  // An empty text counts as missing here, because the parser stores one for an absent column.
  if (auto it = store.current.find(key); it != store.current.end() && !it->second.empty()) return it->second;
  if (auto it = store.english.find(key); it != store.english.end()) {
    LogOnce(store, key,
            "UI text \"" + std::string(key) + "\" has no " + store.column + " text: English shown");
    if (!it->second.empty()) return it->second;
  } else {
    LogOnce(store, key, "UI text \"" + std::string(key) + "\" is not in the table " + kTable);
  }
  return std::string(key);
}

std::string UiText(std::string_view key, std::initializer_list<UiArg> args) {
  return FillPlaceholders(UiText(key), args);
}

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<UiArg> args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      // Allows one to three characters between the braces: "{0}" spans 2 and "{123}" spans 4,
      // while "{}" stays as plain text.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        size_t index = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') digits = false;
          index = index * 10 + size_t(pattern[k] - '0');
        }
        // A non-digit spoils index, but digits is then false and index goes unused. A number with
        // no matching argument, such as "{2}" with two arguments, is copied as written.
        if (digits && index < args.size()) {
          out += (args.begin() + index)->Value();
          // Moves past the placeholder in the pattern, so braces inside an inserted value are not
          // expanded again.
          i = close + 1;
          continue;
        }
      }
    }
    // Only one character is copied before looking again, so "{{0}" gives a brace followed by the
    // first argument.
    out += pattern[i++];
  }
  return out;
}

void InstallUiTextResolver() {
  // The lambda picks the overload without arguments, so placeholders in a resolved Text key stay
  // unfilled.
  engine::Text::SetKeyResolver([](std::string_view key) { return UiText(key); });
}

}  // namespace game
