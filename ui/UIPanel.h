#pragma once
// The base of every panel: show and hide with arguments, overridable show/hide steps, one
// show and one hide callback, and a hook for wiring buttons.
//
//   panel.Show({ui::CurrencyName::PayPal, 2.5}).OnPanelHide([](const std::any& result) { ... });
//
// Show clears both callbacks, so they are set after Show on the returned panel. A panel
// returns its result through its hide argument: LHide deactivates the object and then runs
// the hide callback with it, once. A concrete panel with a closing animation overrides LHide
// and calls UIPanel::LHide when the animation completes; isShowIng is false from Hide on.
//
// Awake is the creation step; it runs when the panel's object first becomes active, which for
// a panel that starts hidden is its first Show. Overrides call the base first.

#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ui {

class UIPanel : public engine::Component {
 public:
  using HideAction = std::function<void(const std::any&)>;
  using ShowAction = std::function<void()>;

  bool isShowIng = false;
  bool addToUIManager = true;
  engine::Handle<engine::RectTransform> panelRect;
  HideAction GetOnPanelHideAction;
  ShowAction GetOnPanelShowAction;
  std::vector<std::any> Args;
  std::any hideArg;

  // Non-empty args replace Args (empty keeps the previous ones); clears both callbacks.
  UIPanel& Show(std::vector<std::any> args = {});
  UIPanel& Hide(std::any arg = {});
  // Sets the one hide callback, replacing an earlier one.
  UIPanel& OnPanelHide(HideAction callback);
  UIPanel& OnPanelShow(ShowAction callback);
  // Runs the hide callback with hideArg and drops it: a result is delivered once.
  void InvokeHideAction();
  // Runs the show callback, if any; concrete panels call it when their opening has finished.
  void InvokeShowAction();

  void Awake() override;
  virtual void LShow();
  virtual void LHide();
  virtual void BindButtonEvent() {}

  // Bindable forms for scene event bindings (registered as "Show" and "Hide"): a button that
  // closes its panel.
  void ShowSelf() { Show(); }
  void HideSelf() { Hide(); }

  static void Register(engine::TypeBuilder<UIPanel>& t);
  std::string TypeName() const override { return "UIPanel"; }
};

}  // namespace ui
