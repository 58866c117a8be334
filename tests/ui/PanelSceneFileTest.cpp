// Panels, marks and the jump tween as a scene file sets and binds them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/ContentLibrary.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "tests/ui/PanelFixture.h"
#include "ui/RdmReusePanelManager.h"
#include "ui/UIJumpTween.h"
#include "ui/UIManager.h"

namespace ui {
namespace {

using testing::ProbePanel;

// Two ProbePanels sit under UIRoot. The one in "Reuse" sets addToUIManager to false, which keeps
// it out of the class-keyed registry, where it would otherwise compete with "Probe" for the same
// key. It is reached through its currency mark instead.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "UIRoot", "rect": {}, "components": [ { "type": "UIManager" } ], "children": [
      { "name": "Probe", "active": false, "rect": {}, "components": [ { "type": "ProbePanel" } ], "children": [
        { "name": "Close", "rect": {}, "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": "UIRoot/Probe", "type": "ProbePanel", "method": "Hide" } ] } } ] } ] },
      { "name": "Jump", "rect": {}, "components": [ { "type": "UIJumpTween", "fields": { "hight": 40, "loopbase": 5 } } ] },
      { "name": "Reuse", "rect": {}, "components": [ { "type": "RdmReusePanelManager" } ], "children": [
        { "name": "ProbeAmazon", "active": false, "rect": {}, "components": [
          { "type": "ProbePanel", "fields": { "addToUIManager": false } },
          { "type": "RdmReUsePanelMark", "fields": { "currencyName": "Amazon" } },
          { "type": "UIPanelScriptNameSet", "fields": { "scriptName": "ProbePanel" } },
          { "type": "UIPanelIgnoreComponent" } ] } ] }
    ] }
  ]
})";

class PanelSceneFileTest : public testing::PanelFixture {
 protected:
  PanelSceneFileTest() {
    // ProbePanel exists only in the tests, so its name must be registered before the scene is
    // loaded for the file's "ProbePanel" entries to resolve.
    engine::RegisterType<ProbePanel>("ProbePanel");
    // The process id keeps test processes that run at the same time out of each other's directory.
    root = std::filesystem::temp_directory_path() / ("panel-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a test loads it.
    std::ofstream(root / "scenes" / "panels.json") << kScene;
  }
  ~PanelSceneFileTest() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(PanelSceneFileTest, RegistriesAndBindingsComeFromTheFile) {
  auto& content = d.engine.AddSubsystem<engine::ContentLibrary>(d.engine, root);
  ASSERT_TRUE(content.LoadScene("panels"));

  ProbePanel& probe = UIManager::GetPanel<ProbePanel>();
  EXPECT_EQ(probe.Name(), "Probe");
  EXPECT_FALSE(probe.isShowIng);
  EXPECT_EQ(RdmReusePanelManager::GetPanel<ProbePanel>(CurrencyName::Amazon).Name(), "ProbeAmazon");

  probe.Show();
  // The press travels through the onClick entry of the file: target path, component type, then the
  // method Hide. ProbePanel has no closing animation, so the panel is inactive as soon as Press
  // returns.
  probe.GetGameObject().FindChild("Close")->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(probe.isShowIng);
  EXPECT_FALSE(probe.GetGameObject().ActiveSelf());

  auto* jump = d.engine.FindByPath("UIRoot/Jump")->GetComponent<UIJumpTween>();
  EXPECT_FLOAT_EQ(jump->hight, 40.0f);
  EXPECT_FLOAT_EQ(jump->loopbase, 5.0f);
  // The file does not mention scaleY, so the default of the class must survive loading.
  EXPECT_FLOAT_EQ(jump->scaleY, 1.15f);
}

}  // namespace
}  // namespace ui
