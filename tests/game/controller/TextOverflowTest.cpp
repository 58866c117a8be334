// Every UI string of every language column, laid out in each label that shows it at the
// label's size in the real main scene: none may run out of its box, and none may have a word
// cut in two (the longest columns, German and Russian, first).

#include <sstream>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/shell/TextTable.h"
#include "game/shell/UiText.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game {
namespace {

// Measures interface texts against the boxes of the labels that show them, for every language
// column. Labels carrying a text key are collected from the loaded scenes, and those filled by
// code are listed by path with their key and arguments. For each column the texts are loaded
// first, then each label is measured at two scales. Misfits are gathered in one string and
// compared with an empty one at the end, so a single run lists them all.
class TextOverflowTest : public testing::MainSceneFixture {};

// Labels the code fills from a key, with the longest arguments they take.
struct CodeLabel {
  // Not owned: the string behind it must outlive the entry and keep its address.
  const char* path;
  // Empty when the first argument is the whole text.
  const char* key;
  // Fill {0}, {1} and so on in order. Those starting with "Rank." or "Prize.Name." are text keys
  // themselves and are looked up in each column.
  std::vector<std::string> args;
};

TEST_F(TextOverflowTest, EveryStringOfEveryColumnFitsEveryBoxThatShowsIt) {
  Start();
  std::vector<engine::Text*> labels;
  for (auto* scene : {&driver->engine.PersistentScene(), &driver->engine.ActiveScene()})
    for (const auto& root : scene->Roots())
      for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
        if (!t->textKey.empty()) labels.push_back(t);
  // Guards against a scan that finds hardly any labels and so lets the test pass without measuring
  // much.
  ASSERT_GT(labels.size(), 30u);

  std::vector<CodeLabel> codeLabels = {
      {"Canvas/HUD/LevelBadge/LevelText", "Hud.Level", {"888"}},
      {"Canvas/SetPanel/SetBG/Version", "Settings.Version", {"10.20.300"}},
  };
  // Every rank is tried in both labels, because which name is the longest differs between
  // languages.
  for (const char* rank :
       {"Freshman", "Trainee", "Beginner", "Amateur", "Skilled", "Virtuoso", "Polyhistor"}) {
    codeLabels.push_back(
        {"Canvas/GamePassPanel/Back/Ribbon/Title", "Rank.Title", {"7", std::string("Rank.") + rank}});
    codeLabels.push_back({"Canvas/AmazonPassPanel/Back/Progress/RankText",
                          "Pass.Progress",
                          {"11", std::string("Rank.") + rank}});
  }

  const std::string prize2 = "Canvas/PrizeCenter2Layer/";
  const std::vector<CodeLabel> prize2Labels = {
      {"PrizeCenter2Panel/PrizeCentent/MyPrizePuzzleDetailBack/RedeemPrizeBtn/RedeemPrizeBtnText",
       "Prize2.Redeem",
       {}},
      {"PrizeCenter2Panel/PrizeCentent/MyPrizePuzzleDetailBack/RedeemPrizeBtn/RedeemPrizeBtnText",
       "Prize2.Redeemed",
       {}},
      {"PrizeCenter2Panel/PrizeCentent/MyPrizePuzzleDetailBack/PrizeName", "Prize.Name.Phone", {}},
      {"PrizeCenterDailyRewardPanel/MyPrizePuzzleDetailBack/Days/Day7/DayText", "Daily.Day", {"7"}},
      {"PrizeCenter2AchievementPanel/PrizeCenter2LongTaskContent/Row0/ClaimBtn/ClaimBtnText",
       "Tasks.Claim",
       {}},
      {"PrizeCenter2AchievementPanel/PrizeCenter2LongTaskContent/Row0/ClaimBtn/ClaimBtnText",
       "Tasks.Claimed",
       {}},
      {"PrizeCenter2AchievementPanel/PrizeCenter2LongTaskContent/Row0/TaskDes", "Tasks.WatchVideo", {"30"}},
      {"PrizeCenter2AchievementPanel/PrizeCenter2LongTaskContent/Row0/TaskDes", "Tasks.ActiveDay", {"7"}},
      {"PrizeCenter2AchievementPanel/PrizeCenter2LongTaskContent/Row0/TaskDes", "Tasks.PassLevel", {"20"}},
  };
  std::vector<std::string> prize2Paths;
  // All paths are built before the next loop takes pointers into them. Taking c_str() while the
  // vector still grows would leave pointers to moved strings, as growth relocates its elements.
  // The vector also has to live as long as codeLabels is used.
  for (const CodeLabel& c : prize2Labels) prize2Paths.push_back(prize2 + c.path);
  for (size_t i = 0; i < prize2Labels.size(); ++i)
    codeLabels.push_back({prize2Paths[i].c_str(), prize2Labels[i].key, prize2Labels[i].args});

  const std::string prize = "Canvas/PrizeLayer/";
  std::vector<CodeLabel> prizeLabels = {
      {"PrizeCenterPanel/Templates/PrizeRow/RedeemBtn/RedeemBtnText", "Prize.Row.Redeem", {}},
      {"PrizeCenterPanel/Templates/PrizeRow/RedeemBtn/RedeemBtnText", "Prize.Row.Redeemed", {}},
      {"GiftDetailPanel/Back/RedeemBtn/RedeemBtnText", "Prize.Single.Redeem", {}},
      {"GiftDetailPanel/Back/RedeemBtn/RedeemBtnText", "Prize.Single.Redeemed", {}},
      {"GiftDetailPanel/Templates/ConditionRow/Des", "Prize.Gift.ActiveDays", {"30"}},
      {"GiftDetailPanel/Templates/ConditionRow/Des", "Prize.Gift.RushLevel", {"100"}},
      {"GiftDetailPanel/Templates/ConditionRow/Des", "Prize.Gift.WatchAds", {"100"}},
  };
  for (const char* name :
       {"Phone", "Headphones", "Watch", "Tablet", "Controller", "Camera", "Speaker", "Laptop"}) {
    const std::string key = std::string("Prize.Name.") + name;
    // No key here, so the prize name alone is measured.
    prizeLabels.push_back({"PrizeCenterPanel/Templates/PrizeRow/PrizeName", "", {key}});
    prizeLabels.push_back({"PrizeLuckyDrawPanel/Back/LuckyDrawContent/Slot1/PrizeName", "", {key}});
    prizeLabels.push_back({"CollectPrizePanel/PrizeDesText", "Prize.Collect.Des", {key, "999"}});
    // The name is {1} in this text but {0} in the one before, hence the swapped arguments.
    prizeLabels.push_back(
        {"CollectPrizePanel/ProgressBack/ProgressDetail", "Prize.Collect.Detail", {"100", key}});
  }
  std::vector<std::string> prizePaths;
  for (const CodeLabel& c : prizeLabels) prizePaths.push_back(prize + c.path);
  // Runs after prizePaths is complete, for the same reason as with prize2Paths.
  for (size_t i = 0; i < prizeLabels.size(); ++i)
    codeLabels.push_back({prizePaths[i].c_str(), prizeLabels[i].key, prizeLabels[i].args});

  std::vector<std::string> columns = {"gtext", "rtext"};
  // Adds the remaining columns and skips the two already in front, so that no column is measured
  // twice.
  for (const char* c : kLanguageColumns)
    if (std::string(c) != "gtext" && std::string(c) != "rtext") columns.push_back(c);
  std::ostringstream failures;
  size_t checked = 0;
  // At the reference size and at the half size of the default desktop window.
  auto check = [&](engine::Text& label, const std::string& shown, const std::string& column) {
    for (float scale : {1.0f, 0.5f}) {
      engine::TextMetrics m;
      // Returns the font size the label would settle on and fills in the metrics of the text at
      // that size, which FitsBox then judges. A text that fits only after shrinking therefore
      // passes.
      const float size = label.FittedFontSize(shown, &m, scale);
      const engine::Rect r = label.GetRectTransform().GetRect();
      ++checked;
      if (!label.FitsBox(m))
        failures << column << " x" << scale << " " << label.GetGameObject().Path() << " \"" << shown
                 << "\" at " << size << ": " << m.size.x << "x" << m.size.y << " in " << r.width << "x"
                 << r.height << (m.cutInsideWord ? " (a word cut)" : "") << "\n";
    }
  };
  for (const std::string& column : columns) {
    // Has to come before any text is read, since both DisplayedText and UiText depend on the
    // loaded column.
    LoadUiTexts(column);
    for (engine::Text* label : labels) check(*label, label->DisplayedText(), column);
    for (const CodeLabel& c : codeLabels) {
      engine::GameObject* go = Find(c.path);
      // A mistyped or renamed path stops the test here and is named, instead of ending in a null
      // access.
      ASSERT_NE(go, nullptr) << c.path;
      std::vector<std::string> args;
      for (const std::string& a : c.args)
        args.push_back(a.rfind("Rank.", 0) == 0 || a.rfind("Prize.Name.", 0) == 0 ? UiText(a) : a);
      // A label without a key shows its one argument (a name from the table).
      std::string shown = *c.key ? UiText(c.key) : "{0}";
      // Replaces the first occurrence of each placeholder. The length 3 covers "{0}" to "{9}", so
      // it holds for up to ten arguments. With an empty key, "{0}" and "Prize.Name.Phone" give
      // just the phone's name in the current column. A placeholder the text does not contain is
      // skipped.
      for (size_t i = 0; i < args.size(); ++i)
        if (size_t at = shown.find("{" + std::to_string(i) + "}"); at != std::string::npos)
          shown.replace(at, 3, args[i]);
      check(*go->GetComponent<engine::Text>(), shown, column);
    }
  }
  // The lists above hold 64 code-filled texts. With the minimum of 31 keyed labels that is 95
  // texts at two scales, or 190 checks a column, so passing 1000 would take six columns.
  EXPECT_GT(checked, 1000u);
  EXPECT_EQ(failures.str(), "");
}

}  // namespace
}  // namespace game
