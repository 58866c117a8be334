// The class-keyed registry: what it finds, what it refuses, when it is built.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/ui/PanelFixture.h"
#include "ui/UIManager.h"

namespace ui {
namespace {

using testing::OtherPanel;
using testing::ProbePanel;

class UIManagerTest : public testing::PanelFixture {
 protected:
  // A manager over: Probe A (active), a Group holding Probe B (hidden), and an Other (hidden,
  // not registered).
  UIManager* Build() {
    // Everything is assembled under an inactive root, so the manager sees the whole tree when it
    // is activated, including the addToUIManager flag cleared below.
    root = d.engine.CreateGameObject("UIRoot", nullptr, engine::TransformKind::Rect, false);
    auto* manager = root->AddComponent<UIManager>();
    a = AddPanel<ProbePanel>("A", root);
    engine::GameObject* group = d.engine.CreateGameObject("Group", root, engine::TransformKind::Rect);
    b = AddPanel<ProbePanel>("B", group, false);
    other = AddPanel<OtherPanel>("Other", root, false);
    other->addToUIManager = false;
    root->SetActive(true);
    return manager;
  }

  engine::GameObject* root = nullptr;
  ProbePanel* a = nullptr;
  ProbePanel* b = nullptr;
  OtherPanel* other = nullptr;
};

TEST_F(UIManagerTest, RegistryHoldsTheLastPanelOfEachRegisteredClass) {
  UIManager* manager = Build();
  EXPECT_EQ(UIManager::Instance(), manager);
  ASSERT_EQ(manager->Panels().size(), 3u);  // the unregistered one is still counted
  // A and B share a class and B comes later in the tree, so B holds the key. It also shows that
  // hidden panels and panels nested in a plain group are found.
  EXPECT_EQ(&UIManager::GetPanel<ProbePanel>(), b);
  // isShowIng follows the state in the scene: A was active when the root came up, B and Other were
  // not.
  EXPECT_TRUE(a->isShowIng);
  EXPECT_FALSE(b->isShowIng);
  EXPECT_FALSE(other->isShowIng);

  UIManager::ShowPanel<ProbePanel>();
  EXPECT_TRUE(b->isShowIng);
  // ShowPanel activates only the panel itself. It is active in the hierarchy because Group and the
  // root already are.
  EXPECT_TRUE(b->GetGameObject().ActiveInHierarchy());
  UIManager::HidePanel<ProbePanel>();
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());
}

TEST_F(UIManagerTest, RegisteredPanelConveniencesReachTheRegistry) {
  engine::GameObject* r = d.engine.CreateGameObject("UIRoot", nullptr, engine::TransformKind::Rect, false);
  r->AddComponent<UIManager>();
  auto* panel = AddPanel<testing::StaticPanel>("Static", r, false);
  r->SetActive(true);
  EXPECT_EQ(&testing::StaticPanel::Panel(), panel);
  int hides = 0;
  // Starts with a value, so the empty result checked at the end can only come from the callback's
  // assignment.
  std::any result = 1;
  // ShowPanel passes its arguments on and returns the panel, so the hide callback can be chained
  // after Show has cleared the old one.
  testing::StaticPanel::ShowPanel({3}).OnPanelHide([&](const std::any& a) {
    ++hides;
    result = a;
  });
  EXPECT_TRUE(panel->isShowIng);
  EXPECT_EQ(std::any_cast<int>(panel->Args.at(0)), 3);
  testing::StaticPanel::HidePanel();
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(result.has_value());  // hidden without an argument
}

TEST_F(UIManagerTest, UnregisteredClassIsAMissingKey) {
  Build();
  engine::LogCapture log;
  // Other is in Panels() but opted out of the registry, so being counted there does not make it
  // reachable by class.
  EXPECT_THROW(UIManager::GetPanel<OtherPanel>(), MissingPanelError);
  EXPECT_THROW(UIManager::GetPanel<UIPanel>(), MissingPanelError);  // the base is not a key
  EXPECT_TRUE(log.Contains("no registered panel of class ui::testing::OtherPanel"));
}

TEST_F(UIManagerTest, RegistryIsBuiltOncePerSceneLoad) {
  UIManager* manager = Build();
  AddPanel<OtherPanel>("Late", root);
  // Calling Init again returns the same manager without a rescan, so "Late" is neither counted nor
  // registered.
  EXPECT_EQ(&manager->Init(), manager);
  EXPECT_EQ(manager->Panels().size(), 3u);
  EXPECT_THROW(UIManager::GetPanel<OtherPanel>(), MissingPanelError);

  // A second manager in the same scene does not take over.
  engine::GameObject* second = d.engine.CreateGameObject("Second", nullptr, engine::TransformKind::Rect, false);
  // "Fresh" is an OtherPanel, a class the first manager has no key for, so it would become
  // reachable if the second manager took over.
  AddPanel<OtherPanel>("Fresh", second);
  second->AddComponent<UIManager>();
  second->SetActive(true);
  EXPECT_EQ(UIManager::Instance(), manager);

  // After a scene load the new scene's manager registers its own panels.
  d.engine.SetSceneLoader([this](engine::Scene&, std::string_view) {
    engine::GameObject* r = d.engine.CreateGameObject("UIRoot", nullptr, engine::TransformKind::Rect, false);
    r->AddComponent<UIManager>();
    AddPanel<OtherPanel>("Other", r);
    r->SetActive(true);
    return true;
  });
  d.engine.LoadSceneNow("next");
  EXPECT_NE(UIManager::Instance(), nullptr);
  EXPECT_NO_THROW(UIManager::GetPanel<OtherPanel>());
  // The new scene has no ProbePanel, and keys of the previous scene must not survive the load, or
  // this would return a destroyed panel.
  EXPECT_THROW(UIManager::GetPanel<ProbePanel>(), MissingPanelError);
}

TEST_F(UIManagerTest, NoManagerInTheSceneIsAMissingKey) {
  d.engine.LoadSceneNow("empty");
  EXPECT_EQ(UIManager::Instance(), nullptr);
  // GetPanel returns a reference and so cannot report absence with null. Without a manager it
  // throws the same error as for an unknown class.
  EXPECT_THROW(UIManager::GetPanel<ProbePanel>(), MissingPanelError);
}

}  // namespace
}  // namespace ui
