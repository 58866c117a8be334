#pragma once
// The XML text tables shipped as text resources under the content folder:
//
//   "Xml/XmlData": <Messages> <AnyName id="3"> <Question etext=".." ftext=".."/> <Tip/> <Passed/> ...
//   "Xml/XmlTitelData": <Messages> <AnyName id="1" name="..."/> ...
//   "Xml/XmlUiText": <Messages> <Text key="Area.Name" etext=".." ... hitext=".."/> ...
//
// A malformed table (a root other than "Messages", a missing or non-integer id, text or other
// non-element content where elements belong, an entry name twice in one level, a title id
// or a UI text key twice, a UI text without a key) is refused as a whole: the result carries no texts and an error of the form
// "FILE: /Messages/Level[2] (line 7): what was expected".

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace game {

// level id -> entry name -> text
using LevelTexts = std::map<int, std::map<std::string, std::string>>;
// title id -> title
using Titles = std::map<int, std::string>;

struct LevelTextsResult {
  LevelTexts texts;
  std::string error;  // empty when the table loaded
};

struct TitlesResult {
  Titles titles;
  std::string error;
};

// UI text key -> text
using UiTexts = std::map<std::string, std::string, std::less<>>;

struct UiTextsResult {
  UiTexts texts;
  std::string error;
};

// Every language column of the tables, English first.
inline constexpr const char* kLanguageColumns[] = {
    "etext",  "ctext", "cntrtext", "dutext", "ftext",  "gtext",  "idtext", "jtext",  "kotext", "potext",
    "ptext",  "rotext", "rtext",   "estext", "thtext", "trtext", "uktext", "vntext", "artext", "hitext"};

// `file` names the table in error messages; `column` is the language attribute to read.
// Level elements repeating an earlier id are skipped (the first one wins).
LevelTextsResult ParseLevelTexts(std::string_view xml, std::string_view file, std::string_view column);
TitlesResult ParseTitles(std::string_view xml, std::string_view file);
// A key without an attribute for `column` reads as empty.
UiTextsResult ParseUiTexts(std::string_view xml, std::string_view file, std::string_view column);

// The file of a text resource: "Xml/XmlData" -> <content root>/Xml/XmlData.xml.
std::filesystem::path TextResourceFile(std::string_view name);
// Points the text resources at another content folder (tools, tests); empty: the default.
void SetTextResourceRoot(std::filesystem::path root);
// Reads a text resource; false (and an error naming the file) when it cannot be read.
bool ReadTextResource(std::string_view name, std::string& text, std::string& error);

}  // namespace game
