// The localised text tables: the language column, lookups and refused tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SystemLanguage.h"
#include "game/shell/TextTable.h"
#include "game/shell/TitelManager.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// The table is irregular on purpose. Level 2 uses another element name and has spaces around its
// id, level 1 appears twice, `Tip` lacks `ftext`, and one entry alone has `hitext`.
constexpr const char* kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Messages>
  <Level id="1">
    <Question etext="Find the cat" ftext="Trouve le chat" />
    <Tip etext="Under the bed" />
    <Passed etext="Well done" ftext="Bravo" hitext="शाबाश" />
  </Level>
  <L id=" 2 "><Question etext="Two" /></L>
  <Level id="1"><Question etext="Duplicate" /></Level>
</Messages>
)";

class TextTableTest : public testing::ShellFixture {
 protected:
  TextTableTest() {
    root = std::filesystem::temp_directory_path() / ("texttable-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Xml");
    SetTextResourceRoot(root);
  }
  // Undoes the static state that `Device`, `Start` and the constructor set, so later tests do not
  // see this root, locale or manager.
  ~TextTableTest() override {
    SetTextResourceRoot({});
    SetLocaleProvider({});
    LanguageManager::instance.Reset();
    TitelManager::instance.Reset();
    std::filesystem::remove_all(root);
  }
  // Replaces the file if it exists, so one test can swap a good table for a bad one. Binary mode
  // keeps the line breaks as written, and the stream closes before the function returns.
  void Write(const char* name, std::string_view text) {
    std::ofstream(root / "Xml" / (std::string(name) + ".xml"), std::ios::binary) << text;
  }
  // The locale is captured by value because the provider stays installed after this call returns.
  void Device(std::string locale) {
    SetLocaleProvider([locale] { return locale; });
  }
  // Starts a new manager as a scene would. The object is created inactive so that `myLanguage` is
  // set before activation makes the manager pick its language and load the table. The old instance
  // is cleared first, which lets a test start several managers in a row.
  LanguageManager* Start(MyLanguage forced) {
    LanguageManager::instance.Reset();
    engine::GameObject* go = d.engine.CreateGameObject("Language", nullptr, engine::TransformKind::Plain, false);
    auto* manager = go->AddComponent<LanguageManager>();
    manager->myLanguage = forced;
    go->SetActive(true);
    return manager;
  }

  std::filesystem::path root;
};

// Checks both steps, locale to language and language to column. Italian is a known language
// without a column of its own and falls back to `etext`. For Chinese, either the script
// ("zh-Hant-HK") or the region ("zh_TW") selects the traditional column.
TEST_F(TextTableTest, LocaleNamesTheLanguageAndTheLanguageNamesTheColumn) {
  struct Case {
    const char* locale;
    SystemLanguage language;
    const char* column;
  };
  const Case cases[] = {
      {"fr_FR", SystemLanguage::French, "ftext"},          {"de", SystemLanguage::German, "gtext"},
      {"zh_CN", SystemLanguage::ChineseSimplified, "ctext"}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional, "cntrtext"},
      {"zh_TW", SystemLanguage::ChineseTraditional, "cntrtext"}, {"ar", SystemLanguage::Arabic, "artext"},
      {"nl_BE", SystemLanguage::Dutch, "dutext"},          {"id_ID", SystemLanguage::Indonesian, "idtext"},
      {"ja", SystemLanguage::Japanese, "jtext"},           {"ko_KR", SystemLanguage::Korean, "kotext"},
      {"pl", SystemLanguage::Polish, "potext"},            {"pt_BR", SystemLanguage::Portuguese, "ptext"},
      {"ro", SystemLanguage::Romanian, "rotext"},          {"ru", SystemLanguage::Russian, "rtext"},
      {"es_MX", SystemLanguage::Spanish, "estext"},        {"th", SystemLanguage::Thai, "thtext"},
      {"tr", SystemLanguage::Turkish, "trtext"},           {"uk_UA", SystemLanguage::Ukrainian, "uktext"},
      {"vi", SystemLanguage::Vietnamese, "vntext"},        {"en_US", SystemLanguage::English, "etext"},
      {"it", SystemLanguage::Italian, "etext"},            {"hi_IN", SystemLanguage::Unknown, "hitext"},
      {"sw", SystemLanguage::Unknown, "etext"},            {"", SystemLanguage::Unknown, "etext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Needed for the `Unknown` rows. "hi_IN" and "sw" both give `Unknown`, yet the first must
    // yield `hitext` and the second `etext`, so `ColumnFor` has to consult the device locale.
    Device(c.locale);
    EXPECT_EQ(LanguageFromLocale(c.locale), c.language);
    EXPECT_EQ(LanguageManager::ColumnFor(LanguageFromLocale(c.locale)), c.column);
  }
}

// French is used on an en_US device when forced, but forced Hindi takes effect just when the
// locale is Hindi too, and otherwise gives English. Forced Thai selects a column this table lacks,
// so the text is empty.
TEST_F(TextTableTest, ForcedLanguageWinsOverTheDeviceAndHindiAsksTheLocale) {
  Write("XmlData", kTable);
  struct Case {
    MyLanguage forced;
    const char* locale;
    const char* passed;
  };
  for (const Case& c : {Case{MyLanguage::Default, "fr_CA", "Bravo"}, Case{MyLanguage::French, "en_US", "Bravo"},
                        Case{MyLanguage::Hindi, "en_US", "Well done"}, Case{MyLanguage::Hindi, "hi_IN", "शाबाश"},
                        Case{MyLanguage::Default, "hi", "शाबाश"}, Case{MyLanguage::Thai, "fr", ""}}) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(int(c.forced)));
    Device(c.locale);
    engine::LogCapture log;
    LanguageManager* manager = Start(c.forced);
    EXPECT_TRUE(log.Contains("************** current language : " + std::string(SystemLanguageName(manager->language)) +
                             " ***************"));
    EXPECT_EQ(LanguageManager::GetText(1, "Passed"), c.passed);
    // An absent column is not a load error, even in the Thai case where the text comes back empty.
    EXPECT_TRUE(LanguageManager::LoadError().empty());
  }
}

// The three level elements carry the ids 1, 2 and 1, so two levels remain, and "Find the cat"
// rather than "Duplicate" shows that the first one is kept.
TEST_F(TextTableTest, LookupsTakeTheFirstOfARepeatedLevelAndEmptyForAMissingColumn) {
  LevelTextsResult r = ParseLevelTexts(kTable, "XmlData.xml", "ftext");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.texts.size(), 2u);
  EXPECT_EQ(r.texts.at(1).at("Question"), "Trouve le chat");
  EXPECT_EQ(r.texts.at(1).at("Tip"), "");  // no ftext attribute
  // The entry exists although its text is empty in this column; the `etext` parse below finds
  // "Two" under the same key.
  EXPECT_EQ(r.texts.at(2).at("Question"), "");
  EXPECT_EQ(ParseLevelTexts(kTable, "XmlData.xml", "etext").texts.at(1).at("Question"), "Find the cat");
  EXPECT_EQ(ParseLevelTexts(kTable, "XmlData.xml", "etext").texts.at(2).at("Question"), "Two");
}

TEST_F(TextTableTest, MalformedTablesAreRefusedNamingTheElement) {
  struct Case {
    const char* xml;
    const char* error;
  };
  const Case cases[] = {
      {"<Messages><Level id=\"x1\"><Tip/></Level></Messages>",
       "F: /Messages/Level[1] (line 1): attribute \"id\": expected a decimal integer, got \"x1\""},
      {"<Messages>\n<Level id=\"1\"/>\n<Level><Tip/></Level></Messages>",
       "F: /Messages/Level[2] (line 3): expected an attribute \"id\" holding a decimal integer"},
      {"<Messages><Level id=\"1\"><Tip/></Level>stray</Messages>",
       "F: /Messages (line 1): expected only elements, found text \"stray\""},
      {"<Messages><Level id=\"4\">\n  <Tip etext=\"a\"/>hello<Passed/></Level></Messages>",
       "F: /Messages/Level[1] (line 2): expected only entry elements, found text \"hello\""},
      {"<Messages><Level id=\"4\"><Tip/>\n<Tip/></Level></Messages>",
       "F: /Messages/Level[1]/Tip[2] (line 2): entry \"Tip\" appears twice in level 4"},
      {"<Texts/>", "F: expected the root element \"Messages\", found \"Texts\""},
      {"<Messages><Level id=\"1\">\n</Messages>", "F: line 2: not well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    LevelTextsResult r = ParseLevelTexts(c.xml, "F", "etext");
    // A refused table yields nothing at all, not the levels that were read before the error.
    EXPECT_TRUE(r.texts.empty());
    // Compares just the beginning, so a message may go on with further detail, such as the XML
    // parser's own words after "not well-formed XML".
    EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error);
  }
}

// Three starts in a row: a good table, one with the id "1.5", which is not an integer, and a
// missing file. A failed load must empty the static dictionary, or the game would go on showing
// texts from the earlier table.
TEST_F(TextTableTest, ARefusedTableLeavesNoTextsAndAnErrorForTheGame) {
  Write("XmlData", kTable);
  Device("en");
  Start(MyLanguage::Default);
  ASSERT_FALSE(LanguageManager::StringClass::stringDict.empty());

  Write("XmlData", "<Messages><Level id=\"1.5\"/></Messages>");
  // Capturing begins after the good start, so the error found in the log comes from the refused
  // table.
  engine::LogCapture log;
  Start(MyLanguage::Default);
  EXPECT_TRUE(LanguageManager::StringClass::stringDict.empty());
  EXPECT_NE(LanguageManager::LoadError().find("XmlData.xml: /Messages/Level[1] (line 1): attribute \"id\""),
            std::string::npos);
  EXPECT_TRUE(log.Contains(LanguageManager::LoadError()));

  std::filesystem::remove(root / "Xml" / "XmlData.xml");
  Start(MyLanguage::Default);
  // A missing file is reported by its resource name, without the ".xml" ending.
  EXPECT_NE(LanguageManager::LoadError().find("cannot read the text table \"Xml/XmlData\""), std::string::npos);
}

// Titles are stricter than levels. A repeated level id keeps the first level, whereas a repeated
// title id refuses the whole table, including the valid title before it.
TEST_F(TextTableTest, TitlesLoadAndARepeatedIdIsRefused) {
  Write("XmlTitelData", "<Messages><T id=\"1\" name=\"Freshman\"/><T id=\"2\" name=\"Trainee\"/></Messages>");
  d.engine.CreateGameObject("Titles")->AddComponent<TitelManager>();
  EXPECT_EQ(TitelManager::TitelStringClass::stringDict, (Titles{{1, "Freshman"}, {2, "Trainee"}}));

  TitlesResult bad = ParseTitles("<Messages><T id=\"1\" name=\"a\"/>\n<T id=\"1\" name=\"b\"/></Messages>", "F");
  EXPECT_TRUE(bad.titles.empty());
  EXPECT_EQ(bad.error, "F: /Messages/T[2] (line 2): title id 1 appears twice");
}

// The shipped tables load, and level 1 has every text in every language column.
TEST(ShippedTextTables, LoadWithEveryColumnFilled) {
  // Points the text root at the source tree, so the real tables are tested and not a fixture's
  // temporary ones.
  SetTextResourceRoot(std::filesystem::path(TP_SOURCE_DIR) / "content");
  std::string xml, error;
  ASSERT_TRUE(ReadTextResource("Xml/XmlData", xml, error)) << error;
  for (const char* column : {"artext", "ctext", "cntrtext", "dutext", "ftext", "gtext", "idtext", "jtext", "kotext",
                             "potext", "ptext", "rotext", "rtext", "estext", "thtext", "trtext", "uktext", "vntext",
                             "hitext", "etext"}) {
    SCOPED_TRACE(column);
    // One parse fills the texts from a single column, so the same XML is parsed again for each
    // language.
    LevelTextsResult r = ParseLevelTexts(xml, "XmlData.xml", column);
    ASSERT_EQ(r.error, "");
    // `at` throws if level 1 or one of these entries is missing, which fails the test just as an
    // empty text does.
    for (const char* entry : {"Question", "Tip", "Passed"}) EXPECT_FALSE(r.texts.at(1).at(entry).empty()) << entry;
  }
  ASSERT_TRUE(ReadTextResource("Xml/XmlTitelData", xml, error)) << error;
  TitlesResult titles = ParseTitles(xml, "XmlTitelData.xml");
  EXPECT_EQ(titles.error, "");
  // The seven rank titles (ids 1 to 7) come first; level titles follow them.
  for (int rank = 1; rank <= 7; ++rank) EXPECT_TRUE(titles.titles.count(rank)) << "rank title " << rank;

  // Every UI string has a text in every column.
  ASSERT_TRUE(ReadTextResource("Xml/XmlUiText", xml, error)) << error;
  const UiTextsResult english = ParseUiTexts(xml, "XmlUiText.xml", "etext");
  ASSERT_EQ(english.error, "");
  // Without this check an empty table would pass the loop below, which would then have nothing to
  // compare.
  EXPECT_FALSE(english.texts.empty());
  for (const char* column : kLanguageColumns) {
    for (const auto& [key, text] : ParseUiTexts(xml, "XmlUiText.xml", column).texts)
      EXPECT_FALSE(text.empty()) << key << " has no " << column;
  }
  // The root is static, so it is cleared for the tests that run after this one in the same
  // process.
  SetTextResourceRoot({});
}

}  // namespace
}  // namespace game
