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
#include "engine/ui/Text.h"
#include "reward/currency/RdmEventName.h"
#include "reward/prize/LuckyDrawPanel.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/CurrencyName.h"
#include "ui/UIManager.h"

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

using PrizeCenter2LuckyDrawPanelComponents = LuckyDrawPanelComponents;

class PrizeCenter2LuckyDrawPanel : public LuckyDrawPanel,
                                   public ui::RegisteredPanel<PrizeCenter2LuckyDrawPanel> {
 public:
  std::vector<engine::Handle<PrizeMode2LuckyDrawItemUI>> luckyDrawItemUis;  // drawing order

  void LShow() override;
  void BindButtonEvent() override;
  void OnStartDrawBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }
  // Pays slot `index` the decision it showed, then refreshes the slots and the centre.
  void GetReward(int index);
  void UpdateSlots();

  static void Register(engine::TypeBuilder<PrizeCenter2LuckyDrawPanel>& t);
  std::string TypeName() const override { return "PrizeCenter2LuckyDrawPanel"; }

 private:
  void StartDraw();
  void MoveBoxTo(int slot);
};

}  // namespace reward
