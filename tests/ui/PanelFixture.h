#pragma once
// A headless engine with tweens and the registries, plus probe panels that record the order
// of their steps.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "ui/PanelComponents.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace ui::testing {

// Records its steps into `trace` ("awake", "show", "hide", "bind").
class ProbePanel : public UIPanel {
 public:
  std::vector<std::string> trace;
  void Awake() override {
    UIPanel::Awake();
    trace.push_back("awake");
  }
  void LShow() override {
    UIPanel::LShow();
    trace.push_back("show");
  }
  void LHide() override {
    trace.push_back("hide");
    UIPanel::LHide();
  }
  static void Register(engine::TypeBuilder<ProbePanel>& t) { t.Base<UIPanel>(); }
};

class OtherPanel : public UIPanel {};

class StaticPanel : public UIPanel, public RegisteredPanel<StaticPanel> {};

// A dialog with the standard pop transition: the object and the hide callback wait for the
// closing scale.
class PopPanel : public UIPanel {
 public:
  void LShow() override {
    UIPanel::LShow();
    _pop.Open(*this);
  }
  void LHide() override {
    _pop.Close(*this, [h = engine::Handle<PopPanel>(this)] {
      if (PopPanel* p = h.Get()) p->UIPanel::LHide();
    });
  }

 private:
  PanelPop _pop;
};

class PanelFixture : public ::testing::Test {
 protected:
  PanelFixture() : d(0.05) {
    engine::RegisterSceneComponents();
    engine::RegisterUiComponents();
    engine::RegisterTweenComponents();
    RegisterPanelComponents();
    engine::TweenManager::Of(d.engine);
  }

  // A panel object under `parent`, built inactive, its component added, then set to `active`.
  template <class T>
  T* AddPanel(const std::string& name, engine::GameObject* parent, bool active = true) {
    engine::GameObject* go = d.engine.CreateGameObject(name, parent, engine::TransformKind::Rect, false);
    T* panel = go->AddComponent<T>();
    go->SetActive(active);
    return panel;
  }

  // "Black" (backdrop image) and "Back" (box) under a panel object.
  static void AddDialogLayout(engine::Engine& e, engine::GameObject* panel) {
    e.CreateGameObject("Black", panel, engine::TransformKind::Rect)->AddComponent<engine::Image>();
    e.CreateGameObject("Back", panel, engine::TransformKind::Rect);
  }

  engine::TestDriver d;
};

}  // namespace ui::testing
