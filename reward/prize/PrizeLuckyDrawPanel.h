#pragma once
// The lucky draw of the multi-prize centre: after a rewarded video ("iPhoneRv") the selection
// box runs over the slots (LuckyDrawRoutine) and the slot it stops on pays pieces of its prize,
// shown in CollectPrizePanel. Start stays off from the video's payout until that panel closes;
// hiding the panel during a draw ends it unpaid.

#include <vector>

#include "reward/prize/LuckyDrawItemUI.h"
#include "reward/prize/LuckyDrawPanel.h"
#include "ui/UIManager.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

using PrizeLuckyDrawPanelComponents = LuckyDrawPanelComponents;

class PrizeLuckyDrawPanel : public LuckyDrawPanel, public ui::RegisteredPanel<PrizeLuckyDrawPanel> {
 public:
  // Scene data: the slots in drawing order.
  std::vector<engine::Handle<LuckyDrawItemUI>> luckyDrawItemUis;

  void LShow() override;
  void BindButtonEvent() override;
  void OnStartDrawBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }

  static void Register(engine::TypeBuilder<PrizeLuckyDrawPanel>& t);
  std::string TypeName() const override { return "PrizeLuckyDrawPanel"; }

 private:
  void StartDraw();
  void MoveSelectBoxTo(int slot);
  void Pay(int slot);
};

}  // namespace reward
