// The shipped content shows player-visible words only through the UI text table: every label
// in a scene, prefab or panel holds a table key, a number or a format, every key the content
// or the code names is in the table, and every entry is filled in every column with the same
// placeholders as its English text.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/shell/TextTable.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The root of the source tree, supplied by the build. Both the content and the code are read from
// here.
const fs::path kSource = TP_SOURCE_DIR;

// Developer screens that never ship to a player: the UI gallery, the physics sandbox, the demo
// scene, and the reward test panel of the debug build.
const std::set<std::string> kDeveloperContent = {"scenes/gallery.json", "scenes/sandbox.json",
                                                 "scenes/demo.json", "prefabs/reward/RdmTestPanel.json"};

// Component fields that hold UI text keys rather than texts.
const std::map<std::string, std::vector<std::string>> kKeyFields = {
    {"RateManager", {"title", "message", "rateButton", "postponeButton", "optOutButton", "subject", "text"}},
    {"PurchaseButton", {"title"}},
};

// A file that cannot be opened gives an empty string, not an error. The JSON parse then throws on
// it, while the source scan just skips it.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A word is two letters in a row; anything else (digits, signs, "X1.5", "? ? ?", "z Z z") is a
// number or a format. Every non-ASCII character counts as a letter except a few signs.
bool HasWord(const std::string& text) {
  // Whole UTF-8 characters, since the loop compares complete characters and not bytes. These signs
  // take two or three bytes each.
  static const std::set<std::string> kSigns = {"·", "×", "€", "£", "¥", "–", "—", "…"};
  int run = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The first byte gives the length of a UTF-8 character: below 0x80 one byte, below 0xE0 two,
    // below 0xF0 three, otherwise four. The text must be valid UTF-8 for this to stay in step. If
    // the last character is cut short, `substr` stops at the end and so does the loop.
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string ch = text.substr(i, len);
    const bool letter = len == 1 ? std::isalpha(c) != 0 : !kSigns.count(ch);
    // Anything that is not a letter starts the count again. In "X1.5" the run reaches 1 and drops
    // to 0, in "Level 1" it reaches 2 at the "e", and "下一关" reaches 2 at its second character.
    run = letter ? run + 1 : 0;
    if (run >= 2) return true;
    i += len;
  }
  return false;
}

struct Finding {
  std::string where;
  std::string what;
};

// Collects problems instead of stopping at the first, so one run can report the whole content. It
// keeps a reference to the table, which must therefore outlive it.
class ContentTexts {
 public:
  explicit ContentTexts(const UiTexts& table) : _table(table) {}

  // Recurses through arrays and objects. A string `name` extends the path, and a component without
  // one reports the path of the object that holds it, as in "f.json:/Root/A". Plain values end the
  // recursion.
  void Walk(const nlohmann::json& node, const std::string& file, const std::string& path) {
    if (node.is_array()) {
      for (const auto& child : node) Walk(child, file, path);
      return;
    }
    if (!node.is_object()) return;
    const std::string here = node.contains("name") && node["name"].is_string()
                                 ? path + "/" + node["name"].get<std::string>()
                                 : path;
    if (node.contains("type") && node["type"].is_string() && node.contains("fields") &&
        node["fields"].is_object()) {
      const std::string type = node["type"].get<std::string>();
      const nlohmann::json& fields = node["fields"];
      if (type == "Text") {
        // A non-empty key takes precedence, and the literal beside it is then not examined. An
        // empty key counts as no key, so the literal is checked for words.
        if (auto it = fields.find("textKey"); it != fields.end() && !it->get<std::string>().empty())
          Key(it->get<std::string>(), file + ":" + here);
        else if (auto t = fields.find("text"); t != fields.end() && HasWord(t->get<std::string>()))
          findings.push_back(
              {file + ":" + here, "literal text \"" + t->get<std::string>() + "\" (use a textKey)"});
      }
      // These fields hold keys, so a sentence typed straight into one is reported as an unknown
      // key.
      if (auto keyed = kKeyFields.find(type); keyed != kKeyFields.end()) {
        for (const std::string& field : keyed->second)
          if (auto it = fields.find(field); it != fields.end() && !it->get<std::string>().empty())
            Key(it->get<std::string>(), file + ":" + here + " " + type + "." + field);
      }
    }
    // `fields` has been dealt with above and is not entered. Child objects and component lists are
    // reached through the other members.
    for (const auto& [name, child] : node.items())
      if (name != "fields") Walk(child, file, here);
  }

  void Key(const std::string& key, const std::string& where) {
    if (!_table.count(key)) findings.push_back({where, "key \"" + key + "\" is not in XmlUiText.xml"});
  }

  std::vector<Finding> findings;

 private:
  const UiTexts& _table;
};

// Uses `EXPECT` because the fatal `ASSERT` macros work just in functions returning void. If
// loading fails, the test is marked as failed but still receives a table, perhaps an empty one.
// The callers look up keys and not texts, so one column is enough.
UiTexts ShippedTable() {
  SetTextResourceRoot(kSource / "content");
  std::string xml, error;
  EXPECT_TRUE(ReadTextResource("Xml/XmlUiText", xml, error)) << error;
  UiTextsResult r = ParseUiTexts(xml, "XmlUiText.xml", "etext");
  EXPECT_EQ(r.error, "");
  SetTextResourceRoot({});
  return r.texts;
}

std::string Report(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += f.where + ": " + f.what + "\n";
  return out;
}

// Checks the JSON files under `scenes` and `prefabs`, apart from the developer screens. The
// relative path is taken with forward slashes so that the prefix tests and the exclusion list
// match on each platform.
TEST(UiTextContent, ScenesPrefabsAndPanelsShowOnlyTableKeysNumbersAndFormats) {
  const UiTexts table = ShippedTable();
  ContentTexts check(table);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "content")) {
    if (entry.path().extension() != ".json") continue;
    const std::string rel = fs::relative(entry.path(), kSource / "content").generic_string();
    if (rel.rfind("scenes/", 0) != 0 && rel.rfind("prefabs/", 0) != 0) continue;
    if (kDeveloperContent.count(rel)) continue;
    ++files;
    // The two flags let malformed JSON throw, which fails the test, and let comments in the
    // content files pass.
    check.Walk(nlohmann::json::parse(ReadFile(entry.path()), nullptr, true, /*ignore_comments=*/true), rel,
               "");
  }
  // Guards against a pass that means nothing: if the content moved and hardly a file was visited,
  // there would be no findings either.
  EXPECT_GT(files, 10u);
  EXPECT_TRUE(check.findings.empty()) << Report(check.findings);
}

// Shows that the walker can fail. A, E, F and G must be reported in document order. B and C
// contain no word, and D has a known key that makes its literal irrelevant.
TEST(UiTextContent, TheCheckFindsLiteralWordsAndUnknownKeys) {
  const UiTexts table = {{"Hud.Hint", "Hint"}};
  ContentTexts check(table);
  check.Walk(nlohmann::json::parse(R"({"name": "Root", "children": [
      {"name": "A", "components": [{"type": "Text", "fields": {"text": "Level 1"}}]},
      {"name": "B", "components": [{"type": "Text", "fields": {"text": "X1.5"}}]},
      {"name": "C", "components": [{"type": "Text", "fields": {"text": "? ? ?"}}]},
      {"name": "D", "components": [{"type": "Text", "fields": {"textKey": "Hud.Hint", "text": "ignored"}}]},
      {"name": "E", "components": [{"type": "Text", "fields": {"textKey": "Hud.Nope"}}]},
      {"name": "F", "components": [{"type": "Text", "fields": {"text": "下一关"}}]},
      {"name": "G", "components": [{"type": "RateManager", "fields": {"title": "Enjoying it?"}}]}]})"),
             "f.json", "");
  EXPECT_EQ(Report(check.findings),
            "f.json:/Root/A: literal text \"Level 1\" (use a textKey)\n"
            "f.json:/Root/E: key \"Hud.Nope\" is not in XmlUiText.xml\n"
            "f.json:/Root/F: literal text \"下一关\" (use a textKey)\n"
            "f.json:/Root/G RateManager.title: key \"Enjoying it?\" is not in XmlUiText.xml\n");
}

// Keys named in the code: UiText("..."), ResolveTextKey("...") and textKey assignments.
TEST(UiTextContent, EveryKeyTheCodeNamesIsInTheTable) {
  const UiTexts table = ShippedTable();
  // The patterns see string literals with a dot in them, not keys put together at run time. The
  // backslash before the closing quote matters: a bare quote right after the parenthesis would end
  // the raw string early.
  const std::regex call(R"((?:UiText|ResolveTextKey)\(\s*"([A-Za-z0-9]+\.[A-Za-z0-9.]+)\")");
  const std::regex assign(R"(textKey\s*=\s*"([A-Za-z0-9]+\.[A-Za-z0-9.]+)\")");
  const std::regex substitute(R"("(Help\.[A-Za-z0-9.]+)\")");
  const std::regex reminder(R"("(Notify\.[A-Za-z0-9]+)\")");
  std::vector<Finding> findings;
  size_t keys = 0;
  for (const char* dir : {"app", "engine", "game", "platform", "reward", "sdk", "ui"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / dir)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      if (entry.path() == kSource / "game/shell/UiText.h") continue;  // its comment's examples
      const std::string text = ReadFile(entry.path());
      // A cheap filter before the regular expressions. It also means that a "Help." literal is
      // checked just in files that mention one of these names.
      if (text.find("UiText(") == std::string::npos && text.find("TextKey") == std::string::npos &&
          text.find("textKey") == std::string::npos)
        continue;
      for (const std::regex* re : {&call, &assign, &substitute}) {
        // The iterator refers to `text` without copying it, so `text` must stay alive and
        // unchanged during the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator();
             ++it) {
          // Counts matches, not distinct keys. `UiText("Help.A")` is met by both the call pattern
          // and the "Help." pattern and adds 2.
          ++keys;
          const std::string key = (*it)[1];
          if (!table.count(key))
            findings.push_back(
                {fs::relative(entry.path(), kSource).string(), "key \"" + key + "\" is not in the table"});
        }
      }
    }
  }
  // If the patterns stopped matching the code's style, the findings would be empty as well; this
  // minimum reveals that.
  EXPECT_GT(keys, 20u);
  EXPECT_TRUE(findings.empty()) << Report(findings);
}

// Returns a set, so order and repetition do not matter and a translation may rearrange its
// sentence. "{1} of {0}, {0}" and "{0} of {1}" both give {0} and {1}.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex re(R"(\{[0-9]+\})");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// A placeholder that is missing or added in a translation fails here, with its key and column
// named.
TEST(UiTextContent, EveryEntryHasEveryColumnWithTheEnglishPlaceholders) {
  SetTextResourceRoot(kSource / "content");
  std::string xml, error;
  ASSERT_TRUE(ReadTextResource("Xml/XmlUiText", xml, error)) << error;
  // The XML is already in memory, so the static root can be cleared before the checks, and a fatal
  // failure below does not leave it set.
  SetTextResourceRoot({});
  const UiTexts english = ParseUiTexts(xml, "XmlUiText.xml", "etext").texts;
  ASSERT_FALSE(english.empty());
  for (const char* column : kLanguageColumns) {
    const UiTextsResult r = ParseUiTexts(xml, "XmlUiText.xml", column);
    ASSERT_EQ(r.error, "");
    for (const auto& [key, text] : r.texts) {
      EXPECT_FALSE(text.empty()) << key << " has no " << column;
      // Each column is parsed from the same XML as the English one, so the key is expected there;
      // `at` would throw if it were not.
      EXPECT_EQ(Placeholders(text), Placeholders(english.at(key))) << key << " in " << column;
    }
  }
}

}  // namespace
}  // namespace game
