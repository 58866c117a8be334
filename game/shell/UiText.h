#pragma once
// The UI strings of panels and screens: "Xml/XmlUiText" (content/Xml/XmlUiText.xml), one
// <Text key="Area.Name" etext=".." ... hitext=".."/> per string, read in the current language
// column. Code asks for a string with UiText("Wallet.Title") or fills {0}, {1}... with
// UiText("Hud.Level", {7}); a Text component shows one through its "textKey" field.
//
// A key whose cell is empty in the current column reads as English; a key the table lacks
// reads as the key itself. Either is logged once per key.

#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

// One placeholder value: a string, or an integer written in the digits of the language in use
// (no grouping: level numbers and counts).
class UiArg {
 public:
  UiArg(std::string_view value) : _value(value) {}
  UiArg(const char* value) : _value(value) {}
  UiArg(const std::string& value) : _value(value) {}
  UiArg(int value) : _value(Digits(value)) {}
  UiArg(long value) : _value(Digits(value)) {}
  UiArg(long long value) : _value(Digits(value)) {}
  const std::string& Value() const { return _value; }

 private:
  static std::string Digits(long long value);
  std::string _value;
};

std::string UiText(std::string_view key);
std::string UiText(std::string_view key, std::initializer_list<UiArg> args);

// Replaces each "{n}" with args[n]; placeholders without an argument stay as they are.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<UiArg> args);

// (Re)loads the table in `column` ("etext", "ftext", ...) and makes keyed labels resolve again.
// Until this runs, the first lookup loads the column of the language manager in the scene, or
// else of the device language.
void LoadUiTexts(std::string_view column);
// The column in use; empty before the first load.
const std::string& UiTextColumn();
// The error of the last load, empty when the table loaded.
const std::string& UiTextLoadError();
// Forgets the loaded table and the keys logged as missing (tests, a changed content root).
void ResetUiTexts();

// The locale of a language column ("ftext" -> "fr", "cntrtext" -> "zh-Hant"): the text layout
// breaks lines and numbers are formatted by its rules. English for an unknown column.
std::string LocaleOfColumn(std::string_view column);

// Installs UiText as the resolver of engine::Text's "textKey".
void InstallUiTextResolver();

}  // namespace game
