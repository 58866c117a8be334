#pragma once
// What the two lucky-draw panels share: their widgets (both layouts use the same child paths,
// LuckyDrawPanelComponents), the standard pop transition, the Start button, the selection box
// and the draw routine. A show turns Start on; closing ends a running draw unpaid as the panel
// starts to close, because the closing animation outlasts the draw's last wait.
//
//   class MyDrawPanel : public LuckyDrawPanel, public ui::RegisteredPanel<MyDrawPanel> {
//     void OnStartDrawBtnBtnClick();  // video, then _draw.Start(...) and SetStartInteractable(false)
//   };

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/LuckyDrawRoutine.h"
#include "ui/PanelPop.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace reward {

class LuckyDrawPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> StartDrawBtnBtn, CloseBtnBtn;
  engine::Image* StartDrawBtnImg() { return _startDrawBtnImg.Get(*this); }
  engine::Image* StartDrawBtnVideoIconImg() { return _startDrawBtnVideoIconImg.Get(*this); }
  engine::Text* StartDrawBtnTextText() { return _startDrawBtnTextText.Get(*this); }
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }
  engine::Image* SelectBoxImg() { return _selectBoxImg.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Text* LuckyDrawTitleText() { return _luckyDrawTitleText.Get(*this); }
  engine::RectTransform* LuckyDrawContentRect() { return _luckyDrawContentRect.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _startDrawBtnImg{"Back/StartDrawBtn"};
  ui::ChildWidget<engine::Image> _startDrawBtnVideoIconImg{"Back/StartDrawBtn/StartDrawBtnVideoIcon"};
  ui::ChildWidget<engine::Text> _startDrawBtnTextText{"Back/StartDrawBtn/StartDrawBtnText"};
  ui::ChildWidget<engine::Image> _closeBtnImg{"CloseBtn"};
  ui::ChildWidget<engine::Image> _selectBoxImg{"Back/SelectBox"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Text> _luckyDrawTitleText{"Back/LuckyDrawTitle"};
  ui::ChildWidget<engine::RectTransform> _luckyDrawContentRect{"Back/LuckyDrawContent"};
};

class LuckyDrawPanel : public LuckyDrawPanelComponents {
 public:
  void LShow() override;
  void LHide() override;

  const LuckyDrawRoutine& Draw() const { return _draw; }
  bool Drawing() const { return _draw.Running(); }

 protected:
  void SetStartInteractable(bool on);
  // Moves the selection box onto `slot`; nothing without a box or a slot.
  void MoveSelectBoxTo(const engine::Component* slot);

  LuckyDrawRoutine _draw;

 private:
  ui::PanelPop _pop;
};

}  // namespace reward
