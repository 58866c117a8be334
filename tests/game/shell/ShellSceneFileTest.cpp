// The shell components as a scene file sets and binds them, through a level copy.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Button.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/TextTable.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// Objects refer to one another by path from the scene root. The level sits under an inactive
// parent and serves as a template. Both its `right` field and the button's `onClick` target point
// back into the template, which is what makes the copy's bindings worth checking.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Templates", "active": false, "children": [
      { "name": "Level1",
        "components": [ { "type": "CorrectManager", "fields": { "right": "Templates/Level1/Right" } } ],
        "children": [
          { "name": "Right", "active": false },
          { "name": "Answer", "rect": {}, "components": [ { "type": "Button", "fields": { "onClick": [
              { "target": "Templates/Level1", "type": "CorrectManager", "method": "passLevel" } ] } } ] },
          { "name": "Bad", "rect": {}, "components": [
              { "type": "WrongClick", "fields": { "wrong": "Templates/Level1/Right" } } ] }
        ] }
    ] },
    { "name": "LevelParent" },
    { "name": "Levels", "components": [ { "type": "LevelManager",
        "fields": { "levels": ["Templates/Level1"], "levelParent": "LevelParent" } } ] },
    { "name": "Language", "components": [ { "type": "LanguageManager", "fields": { "myLanguage": "German" } } ] }
  ]
})";

class ShellSceneFileTest : public testing::ShellFixture {
 protected:
  // Lays out one temporary root that serves both the content library (`scenes`) and the text
  // tables (`Xml`). Both files are written through temporary streams, which close at the end of
  // their statement, so the data is on disk before a test reads it.
  ShellSceneFileTest() {
    root = std::filesystem::temp_directory_path() / ("shell-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "Xml");
    std::ofstream(root / "scenes" / "level.json") << kScene;
    std::ofstream(root / "Xml" / "XmlData.xml")
        << R"(<Messages><Level id="1"><Question etext="Q" gtext="Frage"/></Level></Messages>)";
    SetTextResourceRoot(root);
  }
  // The text root and the `LanguageManager` instance are static and would otherwise carry over
  // into the next test.
  ~ShellSceneFileTest() override {
    SetTextResourceRoot({});
    LanguageManager::instance.Reset();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

// Loads the scene, clones level 1 and presses the clone's answer button. The press must reach the
// clone's `CorrectManager` and leave the template's alone.
TEST_F(ShellSceneFileTest, LevelCopyKeepsItsBindingsAndFieldsFromTheFile) {
  auto& content = d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, root);
  ASSERT_TRUE(content.LoadScene("level"));
  testing::ControllerProbe* controller = AddController();
  // The scene forces German, so the text comes from the `gtext` column. This also shows that the
  // table was loaded as part of loading the scene.
  EXPECT_EQ(LanguageManager::GetText(1, "Question"), "Frage");

  LevelManager* levels = LevelManager::instance.Get();
  ASSERT_NE(levels, nullptr);
  // The fixture set this to 0, so the 1 comes from the single entry in the scene's `levels` field.
  EXPECT_EQ(LevelManager::levelTotalNum, 1);
  levels->InstantiateNewLevel(1);
  engine::GameObject* live = levels->lastClonedLevel.Get();
  ASSERT_NE(live, nullptr);
  auto* correct = live->GetComponent<CorrectManager>();
  EXPECT_EQ(correct->right.Get(), live->FindChild("Right"));  // remapped into the copy

  // The press runs `passLevel` through the binding from the file. `isCorrect` is already set when
  // `Press` returns, while the controller's call is checked after a frame has passed.
  live->FindChild("Answer")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(correct->isCorrect);
  d.StepFrame();
  // Exactly one call. A binding that fired for both the template and the copy would show up here
  // or in the check below.
  EXPECT_EQ(controller->calls.size(), 1u);
  EXPECT_FALSE(levels->levels[0]->GetComponent<CorrectManager>()->isCorrect);  // the template is untouched
}

}  // namespace
}  // namespace game
