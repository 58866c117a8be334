#include "ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace ui {

void UIPanel::Register(engine::TypeBuilder<UIPanel>& t) {
  t.Field("isShowIng", &UIPanel::isShowIng).Field("addToUIManager", &UIPanel::addToUIManager);
  t.Method("Show", &UIPanel::ShowSelf).Method("Hide", &UIPanel::HideSelf);
}

UIPanel& UIPanel::Show(std::vector<std::any> args) {
  if (!args.empty()) Args = std::move(args);
  GetOnPanelShowAction = nullptr;
  GetOnPanelHideAction = nullptr;
  isShowIng = true;
  LShow();
  return *this;
}

UIPanel& UIPanel::Hide(std::any arg) {
  hideArg = std::move(arg);
  isShowIng = false;
  LHide();
  return *this;
}

UIPanel& UIPanel::OnPanelHide(HideAction callback) {
  GetOnPanelHideAction = std::move(callback);
  return *this;
}

UIPanel& UIPanel::OnPanelShow(ShowAction callback) {
  GetOnPanelShowAction = std::move(callback);
  return *this;
}

void UIPanel::InvokeHideAction() {
  // Taken out before the call: the callback may show this panel again and set a new one,
  // and a second Hide must not hand the same result to the opener twice.
  HideAction action = std::move(GetOnPanelHideAction);
  GetOnPanelHideAction = nullptr;
  if (action) action(hideArg);
}

void UIPanel::InvokeShowAction() {
  if (GetOnPanelShowAction) {
    ShowAction action = GetOnPanelShowAction;
    action();
  }
}

void UIPanel::Awake() {
  panelRect = engine::Handle<engine::RectTransform>(GetGameObject().GetRectTransform());
  isShowIng = true;
}

void UIPanel::LShow() { GetGameObject().SetActive(true); }

void UIPanel::LHide() {
  GetGameObject().SetActive(false);
  InvokeHideAction();
}

}  // namespace ui
