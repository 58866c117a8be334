/*
 * Draws one prize row from the live balance, target and redeemed flag, and starts the redemption
 * from its button. UpdateInfo has to run first, as it stores the prize the click works on; until
 * then a click does nothing. The row does not watch the balance, so UpdateInfo must be called
 * again after a change.
 */
#include "reward/prize/PrizeProgressUI.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeCenterPanel.h"
#include "reward/prize/PrizeRedeemFlow.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"

namespace reward {

void PrizeProgressUI::Register(engine::TypeBuilder<PrizeProgressUI>& t) {
  t.Field("prizeIcon", &PrizeProgressUI::prizeIcon)
      .Field("prizeName", &PrizeProgressUI::prizeName)
      .Field("progressFill", &PrizeProgressUI::progressFill)
      .Field("progressText", &PrizeProgressUI::progressText)
      .Field("redeemBtn", &PrizeProgressUI::redeemBtn)
      .Field("redeemBtnText", &PrizeProgressUI::redeemBtnText);
  t.Method("OnRedeemBtnClick", &PrizeProgressUI::OnRedeemBtnClick);
}

void PrizeProgressUI::Awake() {
  OnClick(redeemBtn.Get(), this, &PrizeProgressUI::OnRedeemBtnClick);
}

PrizeProgressUI* PrizeProgressUI::UpdateInfo(const PrizeConfig& config) {
  _prizeConfig = config;
  SetSprite(prizeIcon.Get(), config.prizeSprite);
  SetText(prizeName.Get(), config.DisplayName());
  const float target = config.TargetValue();
  float current = config.CurrentValue();
  engine::Button* button = redeemBtn.Get();
  if (config.IsRedeemed()) {
    ShowWidget(button, true);
    if (button) button->interactable = false;
    SetText(redeemBtnText.Get(), RedeemText("Prize.Row.Redeemed", "Redeemed"));
    // Replaces the balance for both bar and text: a redeemed prize with 30 of 120 shows 120/120
    // and a full bar.
    current = target;
  } else if (target > 0 && current >= target) {
    ShowWidget(button, true);
    if (button) button->interactable = true;
    SetText(redeemBtnText.Get(), RedeemText("Prize.Row.Redeem", "Redeem"));
  } else {
    ShowWidget(button, false);
  }
  // Only the bar is capped; the text keeps the real figures, so 150 of 120 gives a full bar and
  // 150/120.
  if (engine::Image* fill = progressFill.Get())
    fill->fillAmount = target > 0 ? std::min(current / target, 1.0f) : 0;
  SetText(progressText.Get(), PrizeConfig::ValueText(current) + "/" + PrizeConfig::ValueText(target));
  return this;
}

void PrizeProgressUI::OnRedeemBtnClick() {
  if (!_prizeConfig) return;
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  // Asks the manager again, since the balance or the flag may have changed after the row was
  // drawn.
  if (manager == nullptr || !manager->IsRedeemable(*_prizeConfig)) return;
  engine::Handle<PrizeProgressUI> self(this);
  PrizeRedeemFlow::Redeem(*_prizeConfig, [self](bool) {
    // Prizes of one currency share the redeemed flag: the whole centre shows the change.
    try {
      PrizeCenterPanel::Panel().UpdateInfo();
    } catch (const ui::MissingPanelError&) {
      // Without the centre panel only this row is redrawn, provided it still exists when the
      // redemption ends.
      if (PrizeProgressUI* row = self.Get())
        if (row->_prizeConfig) row->UpdateInfo(*row->_prizeConfig);
    }
  });
}

}  // namespace reward
