/*
 * Runs a draw over the prize slots, paid for with a video, and pays the slot it stops on. LShow
 * copies the manager's prizes into the slots by index; a start click asks for a video, its payout
 * calls StartDraw, and the draw's two callbacks move the box and call Pay. The start button acts
 * as the lock between draws: StartDraw turns it off, and Pay turns it on again, at once when no
 * panel can open, otherwise when the collect panel hides. The callbacks hold handles, so one that
 * outlives the panel does nothing.
 */
#include "reward/prize/PrizeLuckyDrawPanel.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prize/CollectPrizePanel.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/redeem/PanelWidgets.h"

namespace reward {

void LuckyDrawItemUI::Register(engine::TypeBuilder<LuckyDrawItemUI>& t) {
  t.Field("prizeIconImage", &LuckyDrawItemUI::prizeIconImage)
      .Field("puzzleIconImage", &LuckyDrawItemUI::puzzleIconImage)
      .Field("prizeNameText", &LuckyDrawItemUI::prizeNameText);
}

void LuckyDrawItemUI::UpdateInfo(const PrizeConfig& config) {
  // Keeps a copy, so Pay uses the prize this slot shows even if the manager's list changes. It
  // also marks the slot as filled, which StartDraw and Pay test.
  prizeConfig = config;
  SetSprite(prizeIconImage.Get(), config.prizeSprite);
  SetSprite(puzzleIconImage.Get(), config.puzzleSprite);
  SetText(prizeNameText.Get(), config.DisplayName());
}

void PrizeLuckyDrawPanel::Register(engine::TypeBuilder<PrizeLuckyDrawPanel>& t) {
  t.Base<ui::UIPanel>().Field("luckyDrawItemUis", &PrizeLuckyDrawPanel::luckyDrawItemUis);
  t.Method("OnStartDrawBtnBtnClick", &PrizeLuckyDrawPanel::OnStartDrawBtnBtnClick);
}

void PrizeLuckyDrawPanel::BindButtonEvent() {
  OnClick(StartDrawBtnBtn.Get(), this, &PrizeLuckyDrawPanel::OnStartDrawBtnBtnClick);
  OnClick(CloseBtnBtn.Get(), this, &PrizeLuckyDrawPanel::OnCloseBtnBtnClick);
}

void PrizeLuckyDrawPanel::LShow() {
  LuckyDrawPanel::LShow();
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  const size_t prizes = manager ? manager->prizeConfigs.size() : 0;
  // Too few prizes is logged but does not stop the panel: the loop ends at the shorter list, so
  // with 8 slots and 6 prizes, slots 6 and 7 keep what they had.
  if (prizes < luckyDrawItemUis.size())
    engine::Log::Error("PrizeLuckyDrawPanel: " + std::to_string(luckyDrawItemUis.size()) + " slots but " +
                       std::to_string(prizes) + " prizes");
  for (size_t i = 0; i < luckyDrawItemUis.size() && i < prizes; ++i)
    if (LuckyDrawItemUI* slot = luckyDrawItemUis[i].Get()) slot->UpdateInfo(manager->prizeConfigs[i]);
  MoveSelectBoxTo(0);
}

void PrizeLuckyDrawPanel::OnStartDrawBtnBtnClick() {
  engine::Button* start = StartDrawBtnBtn.Get();
  // The button's state is tested here too, which covers the time after a draw while the collect
  // panel is still open.
  if (!isShowIng || _draw.Running() || (start && !start->interactable)) return;
  // One draw per video, however often the ad service reports it.
  auto used = std::make_shared<bool>(false);
  RdmSdkManager::TryToShowRewardVideo(RdmEventName::iPhoneRv,
                                      [self = engine::Handle<PrizeLuckyDrawPanel>(this), used] {
                                        // The flag is shared through a pointer, so copies of this
                                        // callback see one value; a bool captured by value would
                                        // be separate in each copy.
                                        if (*used) return;
                                        *used = true;
                                        if (PrizeLuckyDrawPanel* p = self.Get()) p->StartDraw();
                                      });
}

void PrizeLuckyDrawPanel::StartDraw() {
  // Tested again because the video takes time: the panel may have been hidden, or another draw
  // started, since the click.
  if (!isShowIng || _draw.Running()) return;
  // Only slots that hold a prize take part.
  int slots = 0;
  // Counts up to the first gap, so the draw covers an unbroken run from index 0: with slots 0 to 3
  // filled, 4 empty and 5 filled, the count is 4.
  while (slots < static_cast<int>(luckyDrawItemUis.size()) && luckyDrawItemUis[slots].Get() &&
         luckyDrawItemUis[slots]->prizeConfig)
    ++slots;
  engine::Handle<PrizeLuckyDrawPanel> self(this);
  const bool started = _draw.Start(
      *this, slots,
      [self](int slot) {
        if (PrizeLuckyDrawPanel* p = self.Get()) p->MoveSelectBoxTo(slot);
      },
      [self](int slot) {
        if (PrizeLuckyDrawPanel* p = self.Get()) p->Pay(slot);
      });
  // A draw that did not start leaves the button on, since no Pay would follow to turn it on again.
  if (started) SetStartInteractable(false);
}

void PrizeLuckyDrawPanel::MoveSelectBoxTo(int slot) {
  // An index outside the list moves nothing, so LShow can ask for slot 0 even when there are no
  // slots.
  if (slot >= 0 && slot < static_cast<int>(luckyDrawItemUis.size()))
    LuckyDrawPanel::MoveSelectBoxTo(luckyDrawItemUis[static_cast<size_t>(slot)].Get());
}

void PrizeLuckyDrawPanel::Pay(int slot) {
  LuckyDrawItemUI* item = slot >= 0 && slot < static_cast<int>(luckyDrawItemUis.size())
                              ? luckyDrawItemUis[static_cast<size_t>(slot)].Get()
                              : nullptr;
  // No panel opens on this path whose closing could unlock the button, so it is unlocked here.
  if (item == nullptr || !item->prizeConfig) {
    SetStartInteractable(true);
    return;
  }
  const PrizeConfig prize = *item->prizeConfig;
  // The draw pays the decision whether or not the rules would show it.
  const RdmNS::CanShowResult decision = RdmSdkManager::GetCanShowResult(prize.currencyName, prize.eventName);
  engine::Log::Info("PrizeLuckyDrawPanel: slot " + std::to_string(slot) + " pays prize " +
                    std::to_string(prize.itemId));
  try {
    CollectPrizePanel::ShowPanel({prize, decision})
        .OnPanelHide([self = engine::Handle<PrizeLuckyDrawPanel>(this)](const std::any&) {
          if (PrizeLuckyDrawPanel* p = self.Get()) p->SetStartInteractable(true);
        });
  } catch (const ui::MissingPanelError&) {
    engine::Log::Error("PrizeLuckyDrawPanel: the scene has no CollectPrizePanel");
    SetStartInteractable(true);
  }
  // Comes after the panel is given the decision, so the panel opens before the balance rises. It
  // also runs when the panel is missing, so the draw is still paid.
  CurrencyManager::AddTrueCurrency(decision);
}

}  // namespace reward
