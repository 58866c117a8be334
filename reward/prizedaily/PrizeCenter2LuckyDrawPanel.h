#pragma once
// The single-prize centre's lucky draw: a fixed set of slots, each paying a (currency, event)
// pair of scene data and showing the decision it fetched at its last refresh. Start plays a
// rewarded video ("wheel"); once it has paid out, the selection box runs over the slots
// (LuckyDrawRoutine) and the slot it stops on pays exactly the decision it showed, with a
// rising label. Then every slot fetches a new decision and the centre refreshes.
//
// Start is off from the paid video to the payment, so one video buys one draw. Hiding the panel
// during a draw ends it without paying; the next show turns Start on again.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/currency/RdmEventName.h"
#include "reward/prize/LuckyDrawRoutine.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/CurrencyName.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizeMode2LuckyDrawItemUI : public engine::Component {
 public:
  ui::CurrencyName luckyDrawCurrencyName = ui::CurrencyName::iPhone12;
  RdmEventName luckyDrawEventName = RdmEventName::iPhoneRv;
  engine::Handle<engine::Text> valueText;
  std::string preStr;           // put before the amount ("X")
  RdmNS::CanShowResult result;  // what this slot pays: the decision of the last refresh

  // A new decision for the slot's pair, shown as preStr + the display form of its value.
  void UpdateInfo();

  static void Register(engine::TypeBuilder<PrizeMode2LuckyDrawItemUI>& t);
  std::string TypeName() const override { return "PrizeMode2LuckyDrawItemUI"; }
};

class PrizeCenter2LuckyDrawPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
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

class PrizeCenter2LuckyDrawPanel : public PrizeCenter2LuckyDrawPanelComponents,
                                   public ui::RegisteredPanel<PrizeCenter2LuckyDrawPanel> {
 public:
  std::vector<engine::Handle<PrizeMode2LuckyDrawItemUI>> luckyDrawItemUis;  // drawing order

  void LShow() override;
  void LHide() override;
  void BindButtonEvent() override;
  void OnStartDrawBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }
  // Pays slot `index` the decision it showed, then refreshes the slots and the centre.
  void GetReward(int index);
  void UpdateSlots();
  bool Drawing() const { return _draw.Running(); }

  static void Register(engine::TypeBuilder<PrizeCenter2LuckyDrawPanel>& t);
  std::string TypeName() const override { return "PrizeCenter2LuckyDrawPanel"; }

 private:
  void StartDraw();
  void MoveBoxTo(int slot);
  void SetStartInteractable(bool on);

  LuckyDrawRoutine _draw;
  ui::PanelPop _pop;
};

}  // namespace reward
