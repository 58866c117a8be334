#pragma once
// The lucky draw of the multi-prize centre: after a rewarded video ("iPhoneRv") the selection
// box runs over the slots (LuckyDrawRoutine) and the slot it stops on pays pieces of its prize,
// shown in CollectPrizePanel. Start stays off from the video's payout until that panel closes;
// hiding the panel during a draw ends it unpaid.

#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/prize/LuckyDrawItemUI.h"
#include "reward/prize/LuckyDrawRoutine.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizeLuckyDrawPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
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

class PrizeLuckyDrawPanel : public PrizeLuckyDrawPanelComponents,
                            public ui::RegisteredPanel<PrizeLuckyDrawPanel> {
 public:
  // Scene data: the slots in drawing order.
  std::vector<engine::Handle<LuckyDrawItemUI>> luckyDrawItemUis;

  void LShow() override;
  void LHide() override;
  void BindButtonEvent() override;
  void OnStartDrawBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }

  const LuckyDrawRoutine& Draw() const { return _draw; }

  static void Register(engine::TypeBuilder<PrizeLuckyDrawPanel>& t);
  std::string TypeName() const override { return "PrizeLuckyDrawPanel"; }

 private:
  void StartDraw();
  void MoveSelectBoxTo(int slot);
  void Pay(int slot);
  void SetStartInteractable(bool on);

  LuckyDrawRoutine _draw;
  ui::PanelPop _pop;
};

}  // namespace reward
