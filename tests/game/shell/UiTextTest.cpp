// The UI text table: the language column, the fallbacks, placeholders and keyed labels.

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SystemLanguage.h"
#include "game/shell/TextTable.h"
#include "game/shell/UiText.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// Checks how UI strings are looked up, using a small XML table written to a temporary folder. The
// fixture points the text resource root at that folder and resets the loaded texts, so a test can
// load a language column and compare the strings and log messages that come back. Resource root,
// locale provider and loaded texts are shared state outside the fixture, which is why its
// destructor clears them again.
constexpr const char* kUiTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Messages>
  <Text key="Hud.Level" etext="Level {0}" ftext="Niveau {0}" />
  <Text key="Store.Offer" etext="{1} keys for {0}" ftext="{1} clés pour {0}" />
  <Text key="Hud.Hint" etext="Hint" ftext="" />
</Messages>
)";

class UiTextTest : public testing::ShellFixture {
 protected:
  UiTextTest() {
    // The process id in the name keeps test processes that run side by side from sharing, and
    // deleting, one folder.
    root = std::filesystem::temp_directory_path() / ("uitext-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Xml");
    SetTextResourceRoot(root);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can read it.
    std::ofstream(root / "Xml" / "XmlUiText.xml", std::ios::binary) << kUiTable;
    ResetUiTexts();
  }
  ~UiTextTest() override {
    SetTextResourceRoot({});
    SetLocaleProvider({});
    LanguageManager::instance.Reset();
    ResetUiTexts();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(UiTextTest, ColumnThenEnglishThenTheKeyEachMissLoggedOnce) {
  LoadUiTexts("ftext");
  engine::LogCapture log;
  EXPECT_EQ(UiText("Hud.Level", {7}), "Niveau 7");
  // The arguments go in by index, not by order of appearance: {1} takes 10 and {0} takes the
  // price, though {1} comes first in the text.
  EXPECT_EQ(UiText("Store.Offer", {"1,99 €", 10}), "10 clés pour 1,99 €");
  EXPECT_EQ(UiText("Hud.Hint"), "Hint");  // empty French cell
  EXPECT_EQ(UiText("Hud.Nope"), "Hud.Nope");
  EXPECT_EQ(UiText("Hud.Nope"), "Hud.Nope");
  EXPECT_EQ(log.Count("\"Hud.Nope\" is not in the table Xml/XmlUiText"), 1u);
  EXPECT_EQ(log.Count("\"Hud.Hint\" has no ftext text"), 1u);

  LoadUiTexts("thtext");  // a column no entry has: all English
  EXPECT_EQ(UiText("Hud.Level", {3}), "Level 3");
  LoadUiTexts("artext");  // numbers take the digits of the language
  EXPECT_EQ(UiText("Hud.Level", {12}), "Level \u0661\u0662");
}

TEST_F(UiTextTest, PlaceholdersWithoutAnArgumentStay) {
  // With two arguments only indexes 0 and 1 are filled. The out-of-range {2}, the non-numeric {x}
  // and the unclosed brace are copied through unchanged.
  EXPECT_EQ(FillPlaceholders("{0}/{1} {2} {x} {", {"a", 2}), "a/2 {2} {x} {");
  EXPECT_EQ(FillPlaceholders("{1}{0}{1}", {"a", "b"}), "bab");
}

TEST_F(UiTextTest, TheLanguageManagerPicksTheColumnAndKeyedLabelsFollowIt) {
  SetLocaleProvider([] { return std::string("fr_FR"); });
  engine::GameObject* go = d.engine.CreateGameObject("Label", nullptr, engine::TransformKind::Rect);
  auto* label = go->AddComponent<engine::Text>();
  label->text = "ignored";
  label->textKey = "Hud.Level";
  EXPECT_EQ(label->DisplayedText(), "Niveau {0}");  // first lookup: the device language

  // Created inactive so that myLanguage is set before activation, which is the step that switches
  // the column away from the device language.
  engine::GameObject* manager =
      d.engine.CreateGameObject("Language", nullptr, engine::TransformKind::Plain, false);
  manager->AddComponent<LanguageManager>()->myLanguage = MyLanguage::English;
  manager->SetActive(true);
  EXPECT_EQ(UiTextColumn(), "etext");
  EXPECT_EQ(label->DisplayedText(), "Level {0}");

  // The key wins over the label's own text only while it is not empty.
  label->textKey.clear();
  EXPECT_EQ(label->DisplayedText(), "ignored");
}

TEST_F(UiTextTest, ARefusedTableShowsKeysAndNamesTheEntry) {
  EXPECT_EQ(ParseUiTexts("<Messages><Text key=\"A\"/>\n<Text key=\"A\"/></Messages>", "F", "etext").error,
            "F: /Messages/Text[2] (line 2): key \"A\" appears twice");
  EXPECT_EQ(ParseUiTexts("<Messages><Text etext=\"x\"/></Messages>", "F", "etext").error,
            "F: /Messages/Text[1] (line 1): expected a non-empty attribute \"key\"");

  std::ofstream(root / "Xml" / "XmlUiText.xml", std::ios::binary) << "<Messages><Text/></Messages>";
  engine::LogCapture log;
  LoadUiTexts("etext");
  EXPECT_NE(UiTextLoadError().find("expected a non-empty attribute \"key\""), std::string::npos);
  EXPECT_TRUE(log.Contains(UiTextLoadError()));
  // The good table had this key, so getting the key back shows that nothing of a refused table is
  // used.
  EXPECT_EQ(UiText("Hud.Level", {1}), "Hud.Level");
}

}  // namespace
}  // namespace game
