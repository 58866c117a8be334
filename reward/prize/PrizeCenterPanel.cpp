/*
 * Fills the multi-prize centre from PrizeCenterManager and handles its buttons. Awake finds the
 * buttons and binds their clicks, and each show then runs UpdateInfo. The same refresh runs again
 * when the lucky draw panel hides, so that balances changed by a draw show up in the rows. Rows
 * are made from the template when first needed and reused by later refreshes.
 */
#include "reward/prize/PrizeCenterPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeLuckyDrawPanel.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "ui/TemplateRows.h"

namespace reward {

void PrizeCenterPanelComponents::Awake() {
  UIPanel::Awake();
  RulesBtnBtn = ui::BindButton(*this, "TopContent/RulesBtn");
  LuckyDrawEntryBtnBtn = ui::BindButton(*this, "TopContent/LuckyDrawEntryBtn");
  BackBtnBtn = ui::BindButton(*this, "TopContent/BackBtn");
  AddressInputButtonBtn = ui::BindButton(*this, "AddressInputButton");
  // Has to come after the four lookups, because it reads the handles they fill. The call is
  // virtual and lands in PrizeCenterPanel's override.
  BindButtonEvent();
}

void PrizeCenterPanel::Register(engine::TypeBuilder<PrizeCenterPanel>& t) {
  t.Base<ui::UIPanel>()
      .Field("prizeProgressTemplate", &PrizeCenterPanel::prizeProgressTemplate)
      .Field("prizePuzzlePopUis", &PrizeCenterPanel::prizePuzzlePopUis);
  t.Method("OnLuckyDrawEntryBtnBtnClick", &PrizeCenterPanel::OnLuckyDrawEntryBtnBtnClick)
      .Method("OnAddressInputBtnClick", &PrizeCenterPanel::OnAddressInputBtnClick)
      .Method("UpdateInfo", &PrizeCenterPanel::UpdateInfo);
}

void PrizeCenterPanel::BindButtonEvent() {
  OnClick(RulesBtnBtn.Get(), this, &PrizeCenterPanel::OnRulesBtnBtnClick);
  OnClick(LuckyDrawEntryBtnBtn.Get(), this, &PrizeCenterPanel::OnLuckyDrawEntryBtnBtnClick);
  OnClick(BackBtnBtn.Get(), this, &PrizeCenterPanel::OnBackBtnBtnClick);
  OnClick(AddressInputButtonBtn.Get(), this, &PrizeCenterPanel::OnAddressInputBtnClick);
}

void PrizeCenterPanel::LShow() {
  UIPanel::LShow();
  UpdateInfo();
}

void PrizeCenterPanel::UpdateInfo() {
  // The manager is looked up on each refresh and not kept, so a missing one leaves the panel's
  // rows and pop-ups as they were.
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  if (manager == nullptr) {
    engine::Log::Error("PrizeCenterPanel: no PrizeCenterManager in the scene");
    return;
  }
  const std::vector<PrizeConfig>& prizes = manager->prizeConfigs;
  // Row i belongs to prize i. A prize for which no row can be had is skipped and the others are
  // still updated.
  for (size_t i = 0; i < prizes.size(); ++i)
    if (PrizeProgressUI* row =
            ui::TemplateRowAt(prizeProgressUis, i, prizeProgressTemplate.Get(), PrizeContentRect(),
                              "PrizeCenterPanel \"" + GetGameObject().Path() + "\""))
      row->UpdateInfo(prizes[i]);
  // Asks for one prize per pop-up slot. With 4 pop-ups and 3 prizes, slots 0 to 2 get a prize and
  // slot 3 is switched off; a null slot leaves its pick unused, and the later slots keep their own
  // index.
  const std::vector<PrizeConfig> picked =
      manager->GetRandomPrizeConfig(static_cast<int>(prizePuzzlePopUis.size()));
  for (size_t i = 0; i < prizePuzzlePopUis.size(); ++i) {
    PrizePuzzlePopUI* pop = prizePuzzlePopUis[i].Get();
    if (pop == nullptr) continue;
    // More pop-ups than prizes: the spare ones have nothing to offer.
    pop->GetGameObject().SetActive(i < picked.size());
    if (i < picked.size()) pop->UpdateInfo(picked[i]);
  }
}

void PrizeCenterPanel::OnLuckyDrawEntryBtnBtnClick() {
  // ShowPanel throws when the scene lacks the panel; catching it here turns the click into a log
  // entry.
  try {
    PrizeLuckyDrawPanel::ShowPanel().OnPanelHide(
        [self = engine::Handle<PrizeCenterPanel>(this)](const std::any&) {
          // This panel may be destroyed while the draw is open, in which case the handle gives
          // null and the refresh is dropped.
          if (PrizeCenterPanel* p = self.Get()) p->UpdateInfo();
        });
  } catch (const ui::MissingPanelError&) {
    engine::Log::Error("PrizeCenterPanel: the scene has no PrizeLuckyDrawPanel");
  }
}

void PrizeCenterPanel::OnAddressInputBtnClick() {
  try {
    SubmitAddressInfoPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    engine::Log::Error("PrizeCenterPanel: the scene has no SubmitAddressInfoPanel");
  }
}

}  // namespace reward
