/*
 * Runs the strip of entry buttons and decides which of them and their badges are visible. Awake
 * binds the buttons, adapts the layout to the screen ratio and subscribes the puzzle count to coin
 * changes. Visibility depends on the shared Hooks and a stored preference, which Refresh polls
 * from both LShow and Update, so a hook set late takes effect without a notification. Clicks go
 * out through the same hooks.
 */
#include "reward/redeem/RdmEntryCenterPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/redeem/RedeemText.h"

namespace reward {

namespace {
// Above the long ratio the entries move down by the drop; below the short one they shrink to 0.9.
// Ratios from 1.44 to 2.0 keep the layout as it is.
constexpr float kLongScreenRatio = 2.0f;
constexpr float kLongScreenDrop = 80.0f;
constexpr float kShortScreenRatio = 1.44f;
constexpr float kEntryBtnY = 251.0f;
}  // namespace

RdmEntryCenterPanel::Hooks& RdmEntryCenterPanel::GetHooks() {
  // Created on first use, so other code can set hooks however early it runs, without depending on
  // the order of static initialisation.
  static Hooks hooks;
  return hooks;
}

void RdmEntryCenterPanelComponents::Awake() {
  UIPanel::Awake();
  PayPalCardEntryBtnBtn = ui::BindButton(*this, "PayPalCardEntryBtn");
  AmazonCardEntryBtnBtn = ui::BindButton(*this, "AmazonCardEntryBtn");
  PrizeEntryBtnBtn = ui::BindButton(*this, "PrizeEntryBtn");
  TaskEntryBtnBtn = ui::BindButton(*this, "TaskEntryBtn");
  BindButtonEvent();
}

void RdmEntryCenterPanel::Register(engine::TypeBuilder<RdmEntryCenterPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("entryButtons", &RdmEntryCenterPanel::entryButtons)
      .Field("entryBtn", &RdmEntryCenterPanel::entryBtn);
}

void RdmEntryCenterPanel::BindButtonEvent() {
  OnClick(PrizeEntryBtnBtn.Get(), this, &RdmEntryCenterPanel::OnPrizeEntryBtnBtnClick);
  OnClick(TaskEntryBtnBtn.Get(), this, &RdmEntryCenterPanel::OnTaskEntryBtnBtnClick);
}

void RdmEntryCenterPanel::Awake() {
  RdmEntryCenterPanelComponents::Awake();
  const float ratio = RdmSdkManager::Ratio();
  for (const auto& h : entryButtons) {
    engine::RectTransform* rect = h.Get();
    if (!rect) continue;
    // Relative to the layout position: an entry at y 100 ends at 20. Running this twice would
    // lower it twice.
    if (ratio > kLongScreenRatio) rect->anchoredPosition.y -= kLongScreenDrop;
    if (ratio < kShortScreenRatio) rect->SetLocalScale({0.9f, 0.9f, 1});
  }
  // The subscription may outlive the panel, so it holds a handle rather than a bare this.
  auto pieces = [h = engine::Handle<RdmEntryCenterPanel>(this)](float value) {
    if (RdmEntryCenterPanel* p = h.Get())
      SetText(p->PrizePuzzleCountText(), CurrencyManager::CovertToDisplayString(value));
  };
  CurrencyManager::OnCoinChanged(pieces, ui::CurrencyName::iPhone12);
}

void RdmEntryCenterPanel::Start() {
  const Hooks& hooks = GetHooks();
  if (hooks.prizeMode && hooks.prizeMode() == 3) ShowWidget(PrizePuzzleCountText(), false);
  if (engine::Prefs::Shared().GetInt(SinglePrizeRedeemStatePrefKey, 0) == 1)
    ShowWidget(PrizeEntryBtnBtn.Get(), false);
  // An absolute position, unlike the relative drop in Awake; whatever y the layout gave is
  // overwritten.
  if (engine::RectTransform* rect = entryBtn.Get()) rect->anchoredPosition.y = kEntryBtnY;
}

void RdmEntryCenterPanel::LShow() {
  UIPanel::LShow();
  SetText(TaskEntryBtnTextText(), RedeemText("Entry.Tasks", "TASKS"));
  Refresh();
}

void RdmEntryCenterPanel::Update() {
  Refresh();
}

void RdmEntryCenterPanel::Refresh() {
  const Hooks& hooks = GetHooks();
  // An entry whose centre is not in this build would be a button that does nothing.
  if (!hooks.showPrizeCentre || engine::Prefs::Shared().GetInt(SinglePrizeRedeemStatePrefKey, 0) == 1)
    ShowWidget(PrizeEntryBtnBtn.Get(), false);
  else
    ShowWidget(PrizeEntryBtnBtn.Get(), true);
  // Tests whether the hook is set and does not call it.
  ShowWidget(TaskEntryBtnBtn.Get(), static_cast<bool>(hooks.showTaskCentre));
  // The hook is tested before the call because calling an empty std::function throws; an unset
  // hook means no badge.
  ShowWidget(TaskEntryBadgeImg(), hooks.taskBadge && hooks.taskBadge());
  ShowWidget(PrizeEntryBadgeImg(), hooks.prizeBadge && hooks.prizeBadge());
}

void RdmEntryCenterPanel::OnPrizeEntryBtnBtnClick() {
  const Hooks& hooks = GetHooks();
  if (!hooks.prizeMode || !hooks.showPrizeCentre) return;
  const int mode = hooks.prizeMode();
  // Any other mode is ignored, so a prizeMode of 0 makes the click do nothing.
  if (mode >= 1 && mode <= 3) hooks.showPrizeCentre(mode);
}

void RdmEntryCenterPanel::OnTaskEntryBtnBtnClick() {
  if (const auto& show = GetHooks().showTaskCentre) show();
}

}  // namespace reward
