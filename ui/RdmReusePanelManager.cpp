/*
 * Indexes the marked panels under one object by class name and then by currency, and answers
 * static lookups through the shared Instance handle. Awake builds the index and publishes the
 * manager last, so lookups depend on it having run. Fetching a missing panel throws, while asking
 * whether one is showing just yields false.
 */
#include "ui/RdmReusePanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"

namespace ui {

engine::Handle<RdmReusePanelManager> RdmReusePanelManager::Instance;

void RdmReUsePanelMark::Register(engine::TypeBuilder<RdmReUsePanelMark>& t) {
  t.Field("currencyName", &RdmReUsePanelMark::currencyName);
}

void RdmReusePanelManager::Register(engine::TypeBuilder<RdmReusePanelManager>&) {}

void RdmReusePanelManager::Awake() {
  _panels.clear();
  _panelDict.clear();
  for (RdmReUsePanelMark* mark : GetGameObject().GetComponentsInChildren<RdmReUsePanelMark>(true)) {
    // The mark is kept before any check, so Marks() also lists marks without a panel and refused
    // duplicates.
    _panels.emplace_back(mark);
    UIPanel* panel = mark->GetComponent<UIPanel>();
    const std::string currency(CurrencyNameText(mark->currencyName));
    if (!panel) {
      engine::Log::Error("RdmReusePanelManager: \"" + mark->GetGameObject().Path() +
                         "\" has a RdmReUsePanelMark (" + currency + ") but no panel");
      continue;
    }
    // Dereferencing gives the panel's runtime class, not UIPanel. GetPanel<T> must therefore name
    // that exact class; a base class finds nothing.
    const std::string key = PanelClassName(typeid(*panel));
    auto& byCurrency = _panelDict[key];
    // emplace leaves an existing entry alone: of two Amazon copies of one class, the first found
    // stays and `added` is false for the second.
    auto [it, added] = byCurrency.emplace(mark->currencyName, engine::Handle<UIPanel>(panel));
    if (!added) {
      const UIPanel* first = it->second.Get();
      engine::Log::Error("RdmReusePanelManager: a second " + key + " for " + currency + " at \"" +
                         mark->GetGameObject().Path() + "\"; keeping the one at \"" +
                         (first ? first->GetGameObject().Path() : std::string("?")) + "\"");
    }
  }
  // Replaces any earlier manager, so the last one to wake answers lookups.
  Instance = engine::Handle<RdmReusePanelManager>(this);
}

UIPanel& RdmReusePanelManager::Lookup(const std::string& className, CurrencyName currency) {
  const std::string currencyText(CurrencyNameText(currency));
  RdmReusePanelManager* manager = Instance.Get();
  if (!manager) {
    engine::Log::Error("RdmReusePanelManager: none in the scene, asked for " + className + " " + currencyText);
    throw MissingPanelError("no RdmReusePanelManager in the scene (asked for " + className + " " + currencyText + ")");
  }
  auto byClass = manager->_panelDict.find(className);
  UIPanel* panel = nullptr;
  if (byClass != manager->_panelDict.end()) {
    auto byCurrency = byClass->second.find(currency);
    if (byCurrency != byClass->second.end()) panel = byCurrency->second.Get();
  }
  // An unknown class, an unknown currency and a panel that has since died all arrive here as null.
  if (!panel) {
    engine::Log::Error("RdmReusePanelManager: no " + className + " for " + currencyText);
    throw MissingPanelError("no reusable panel " + className + " for " + currencyText);
  }
  return *panel;
}

// Relies on isShowIng, which Hide clears at once, so a panel still playing its closing animation
// does not count.
bool RdmReusePanelManager::AnyShowing(const std::string& className) {
  RdmReusePanelManager* manager = Instance.Get();
  if (!manager) return false;
  auto byClass = manager->_panelDict.find(className);
  if (byClass == manager->_panelDict.end()) return false;
  for (const auto& [currency, handle] : byClass->second)
    if (const UIPanel* p = handle.Get(); p && p->isShowIng) return true;
  return false;
}

}  // namespace ui
