/*
 * Gives one draw over the slots for one watched video. A tap on Start passes through
 * OnStartDrawBtnBtnClick, then StartDraw after the video, and from there the running draw calls
 * back into MoveBoxTo for the moving box and GetReward for the final slot. Slots keep the decision
 * they display in result; GetReward pays from it before UpdateSlots replaces it.
 */
#include "reward/prizedaily/PrizeCenter2LuckyDrawPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prizedaily/PrizeCenter2Panel.h"
#include "reward/prizedaily/WheelVideo.h"
#include "reward/redeem/PanelWidgets.h"

namespace reward {

void PrizeCenter2LuckyDrawPanel::Register(engine::TypeBuilder<PrizeCenter2LuckyDrawPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("luckyDrawItemUis", &PrizeCenter2LuckyDrawPanel::luckyDrawItemUis);
  t.Method("OnStartDrawBtnBtnClick", &PrizeCenter2LuckyDrawPanel::OnStartDrawBtnBtnClick)
      .Method("OnCloseBtnBtnClick", &PrizeCenter2LuckyDrawPanel::OnCloseBtnBtnClick);
}

void PrizeMode2LuckyDrawItemUI::Register(engine::TypeBuilder<PrizeMode2LuckyDrawItemUI>& t) {
  t.Field("luckyDrawCurrencyName", &PrizeMode2LuckyDrawItemUI::luckyDrawCurrencyName)
      .Field("luckyDrawEventName", &PrizeMode2LuckyDrawItemUI::luckyDrawEventName)
      .Field("valueText", &PrizeMode2LuckyDrawItemUI::valueText)
      .Field("preStr", &PrizeMode2LuckyDrawItemUI::preStr);
}

void PrizeMode2LuckyDrawItemUI::UpdateInfo() {
  // The decision is stored as well as shown, so GetReward can later pay the same value without
  // asking again.
  result = RdmSdkManager::GetCanShowResult(luckyDrawCurrencyName, luckyDrawEventName);
  SetText(valueText.Get(), preStr + CurrencyManager::CovertToDisplayString(result.value));
}

void PrizeCenter2LuckyDrawPanel::BindButtonEvent() {
  OnClick(StartDrawBtnBtn.Get(), this, &PrizeCenter2LuckyDrawPanel::OnStartDrawBtnBtnClick);
  OnClick(CloseBtnBtn.Get(), this, &PrizeCenter2LuckyDrawPanel::OnCloseBtnBtnClick);
}

void PrizeCenter2LuckyDrawPanel::LShow() {
  LuckyDrawPanel::LShow();
  UpdateSlots();
}

void PrizeCenter2LuckyDrawPanel::UpdateSlots() {
  for (const auto& slot : luckyDrawItemUis)
    if (PrizeMode2LuckyDrawItemUI* s = slot.Get()) s->UpdateInfo();
}

void PrizeCenter2LuckyDrawPanel::OnStartDrawBtnBtnClick() {
  engine::Button* start = StartDrawBtnBtn.Get();
  // Taps are dropped while the panel is hidden, a draw runs or Start is off; a missing button does
  // not block the draw.
  if (!isShowIng || _draw.Running() || (start && !start->interactable)) return;
  engine::Handle<PrizeCenter2LuckyDrawPanel> self(this);
  ShowWheelVideo([self] {
    if (PrizeCenter2LuckyDrawPanel* p = self.Get()) p->StartDraw();
  });
}

void PrizeCenter2LuckyDrawPanel::StartDraw() {
  // A video that pays out after the panel closed, or during a draw, buys nothing more.
  if (!isShowIng || _draw.Running()) return;
  // Start goes off before the draw begins and comes back in GetReward, or just below when the draw
  // did not start.
  SetStartInteractable(false);
  engine::Handle<PrizeCenter2LuckyDrawPanel> self(this);
  const bool started = _draw.Start(
      *this, static_cast<int>(luckyDrawItemUis.size()),
      [self](int slot) {
        if (PrizeCenter2LuckyDrawPanel* p = self.Get()) p->MoveBoxTo(slot);
      },
      [self](int slot) {
        if (PrizeCenter2LuckyDrawPanel* p = self.Get()) p->GetReward(slot);
      });
  if (!started) {
    engine::Log::Warning("PrizeCenter2LuckyDrawPanel: the draw did not start");
    SetStartInteractable(true);
  }
}

void PrizeCenter2LuckyDrawPanel::MoveBoxTo(int slot) {
  // With 8 slots the accepted indexes are 0 to 7.
  if (slot >= 0 && static_cast<size_t>(slot) < luckyDrawItemUis.size())
    MoveSelectBoxTo(luckyDrawItemUis[static_cast<size_t>(slot)].Get());
}

void PrizeCenter2LuckyDrawPanel::GetReward(int index) {
  if (index < 0 || static_cast<size_t>(index) >= luckyDrawItemUis.size()) return;
  if (PrizeMode2LuckyDrawItemUI* slot = luckyDrawItemUis[static_cast<size_t>(index)].Get()) {
    // A copy, so the payment and its label use one value even if the slot is refreshed meanwhile.
    const RdmNS::CanShowResult paid = slot->result;
    CurrencyCollectManager::GetRdmCurrencyWithRisingTween(
        slot->luckyDrawCurrencyName, paid, {0.0f, 0.0f},
        "+ " + CurrencyManager::CovertToDisplayString(paid.value), 20.0f);
  }
  // Reached for an empty slot handle too: nothing is paid then, yet Start comes on again for the
  // next draw.
  SetStartInteractable(true);
  try {
    PrizeCenter2Panel::Panel().UpdateInfo();
  } catch (const ui::MissingPanelError&) {
  }
  // Done last, because a decision fetched before the payment would replace the one the player saw
  // the box stop on.
  UpdateSlots();
}

}  // namespace reward
