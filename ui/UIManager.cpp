/*
 * Collects the panels under one object and hands them out by class name through a single
 * registered manager. The registry is built by Awake or by the first lookup, whichever comes
 * first, and is not rebuilt while that manager lives.
 */
#include "ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"

namespace ui {

engine::Handle<UIManager> UIManager::_instance;

void UIManager::Register(engine::TypeBuilder<UIManager>&) {}

void UIManager::Awake() { Init(); }

UIManager* UIManager::Instance() {
  if (UIManager* m = _instance.Get()) return m;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return nullptr;
  UIManager* found = engine->FindObjectOfType<UIManager>(true);
  if (!found) return nullptr;
  return &found->Init();
}

UIManager& UIManager::Init() {
  // Makes Awake a no-op after an earlier lookup has initialised this manager. A second manager
  // also stops here and keeps an empty registry.
  if (_instance.Get()) return *this;
  _instance = engine::Handle<UIManager>(this);
  _panels.clear();
  _panelDict.clear();
  for (UIPanel* panel : GetGameObject().GetComponentsInChildren<UIPanel>(true)) {
    _panels.emplace_back(panel);
    // Assignment lets a later panel of the same class replace the earlier one; Panels() still
    // lists both.
    if (panel->addToUIManager) _panelDict[PanelClassName(typeid(*panel))] = engine::Handle<UIPanel>(panel);
    panel->isShowIng = panel->GetGameObject().ActiveInHierarchy();
  }
  return *this;
}

UIPanel& UIManager::Lookup(const std::string& className) {
  UIManager* manager = Instance();
  if (!manager) {
    engine::Log::Error("UIManager: no panel registry in the scene, asked for " + className);
    throw MissingPanelError("no UIManager in the scene (asked for panel " + className + ")");
  }
  auto it = manager->_panelDict.find(className);
  UIPanel* panel = it == manager->_panelDict.end() ? nullptr : it->second.Get();
  // Null covers both a class without an entry and a panel that has died since registration.
  if (!panel) {
    engine::Log::Error("UIManager on \"" + manager->GetGameObject().Path() + "\": no registered panel of class " +
                       className);
    throw MissingPanelError("no registered panel of class " + className + " under \"" +
                            manager->GetGameObject().Path() + "\"");
  }
  return *panel;
}

}  // namespace ui
