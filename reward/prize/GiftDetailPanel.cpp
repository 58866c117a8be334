/*
 * Shows the single prize with its redeem conditions and starts its redemption. LShow builds the
 * condition rows once, refreshes them on later showings, and sums them up in _allAchieved.
 * UpdateRedeemButton combines that result with the stored redeemed state, and OnRedeemBtnClick
 * hands the prize to PrizeRedeemFlow, whose callback updates the button again.
 */
#include "reward/prize/GiftDetailPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prize/PrizeRedeemFlow.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"
#include "ui/TemplateRows.h"

namespace reward {

namespace {
// Screens less elongated than this get a smaller body.
constexpr float kShortScreenRatio = 1.44f;
}  // namespace

void GiftDetailPanelComponents::Awake() {
  UIPanel::Awake();
  CloseBtnBtn = ui::BindButton(*this, "Back/CloseBtn");
  RedeemBtnBtn = ui::BindButton(*this, "Back/RedeemBtn");
  BindButtonEvent();
}

void GiftDetailPanel::Register(engine::TypeBuilder<GiftDetailPanel>& t) {
  t.Base<ui::UIPanel>().Field("conditionTemplate", &GiftDetailPanel::conditionTemplate);
  t.Method("OnRedeemBtnClick", &GiftDetailPanel::OnRedeemBtnClick);
}

void GiftDetailPanel::Awake() {
  GiftDetailPanelComponents::Awake();
  // A 4:3 screen, about 1.33, gets the body at 0.8 of its size; a 16:9 one, about 1.78, keeps the
  // layout's scale.
  if (RdmSdkManager::Ratio() < kShortScreenRatio)
    if (engine::Image* back = BackImg()) back->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
}

void GiftDetailPanel::BindButtonEvent() {
  OnClick(CloseBtnBtn.Get(), this, &GiftDetailPanel::OnCloseBtnBtnClick);
  OnClick(RedeemBtnBtn.Get(), this, &GiftDetailPanel::OnRedeemBtnClick);
}

void GiftDetailPanel::LShow() {
  UIPanel::LShow();
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  const PrizeConfig* prize = manager ? manager->SinglePrize() : nullptr;
  if (prize) SetSprite(PreviewImageImg(), prize->prizeSprite);
  // The fallback currency only matters while there is no manager; the rows can still be built
  // then, but a tap redeems nothing.
  const ui::CurrencyName currency = manager ? manager->singlePrizeCurrencyName : ui::CurrencyName::iPhone12;
  // Rows are made from the first configuration that lists an item. Without one _rowsMade stays
  // false, so the next showing tries again; once made, the rows keep their conditions and only
  // reread progress.
  if (!_rowsMade) {
    const RdmNS::RdmItem* item = RdmSdkManager::GetTargetRdmItem(currency, 0);
    if (item == nullptr) {
      engine::Log::Error("GiftDetailPanel: the configuration lists no item for the single prize's currency");
    } else {
      _rowsMade = true;
      for (size_t i = 0; i < item->conditions.size(); ++i)
        if (GiftDetailConditionUI* row =
                ui::TemplateRowAt(_conditionUis, i, conditionTemplate.Get(), ConditionsRect(),
                                  "GiftDetailPanel \"" + GetGameObject().Path() + "\""))
          row->Init(item->conditions[i]);
    }
  } else {
    for (const auto& row : _conditionUis)
      if (GiftDetailConditionUI* r = row.Get()) r->UpdateInfo();
  }
  // Starting from _rowsMade keeps the button off while no item was found, yet an item without
  // conditions counts as achieved.
  _allAchieved = _rowsMade;
  for (const auto& row : _conditionUis)
    if (GiftDetailConditionUI* r = row.Get()) _allAchieved = _allAchieved && r->IsAchieved();
  UpdateRedeemButton();
}

void GiftDetailPanel::UpdateRedeemButton() {
  engine::Button* button = RedeemBtnBtn.Get();
  // Checked before the conditions, so a redeemed prize stays off even though its conditions are
  // still met.
  if (PrizeCenterManager::IsSinglePrizeRedeemed()) {
    if (button) button->interactable = false;
    SetText(RedeemBtnTextText(), RedeemText("Prize.Single.Redeemed", "REDEEMED"));
  } else {
    if (button) button->interactable = _allAchieved;
    SetText(RedeemBtnTextText(), RedeemText("Prize.Single.Redeem", "REDEEM"));
  }
}

void GiftDetailPanel::OnRedeemBtnClick() {
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  const PrizeConfig* prize = manager ? manager->SinglePrize() : nullptr;
  // The prize test comes first because a non-null prize also proves that manager is not null.
  // _allAchieved dates from the last LShow, while IsRedeemable is asked at the tap. The callback
  // below ignores its bool, as UpdateRedeemButton reads the redeemed state itself, and it holds a
  // handle in case the panel is gone by then.
  if (prize == nullptr || !_allAchieved || !manager->IsRedeemable(*prize)) return;
  // The entry centre hides the prize entry by itself once the single flag is set.
  PrizeRedeemFlow::Redeem(*prize, [self = engine::Handle<GiftDetailPanel>(this)](bool) {
    if (GiftDetailPanel* p = self.Get()) p->UpdateRedeemButton();
  });
}

}  // namespace reward
