/*
 * Connects the redeem code to the rest of the reward code in two stages. The first sets hooks,
 * through which the currency code and the entry centre reach panels, time skipping and the task
 * badge. The second enters the scene types, one enum and one record in the engine's registry,
 * after the task and panel types. The hooks are set on every call, the types only once.
 */
#include "reward/redeem/RewardRedeemComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/collect/RdmSolutionDemoManager.h"
#include "reward/redeem/CardSubTaskProgressUI.h"
#include "reward/redeem/MockRedeemedCustomerManager.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/RdmRedeemCardConfig.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RdmTestPanelEntry.h"
#include "reward/redeem/RdmTimeManager.h"
#include "reward/redeem/RdmWalletDetailPanel.h"
#include "reward/redeem/RdmWalletEntryBtn.h"
#include "reward/redeem/RedeemCardDetailPanel.h"
#include "reward/redeem/RedeemCardUI.h"
#include "reward/redeem/RedeemNoticePanels.h"
#include "reward/redeem/RedeemedListPanel.h"
#include "reward/redeem/SubmitAccountInfoPanel.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskCenterPanel.h"
#include "reward/tasks/TaskComponents.h"
#include "ui/PanelComponents.h"

namespace reward {

namespace {

// Catches the missing-panel error here so that it does not reach whoever calls the hook; other
// exceptions still pass through.
void ShowEntryCentre() {
  try {
    RdmEntryCenterPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    // Logged by the registry.
  }
}

}  // namespace

void RegisterRewardRedeemComponents() {
  RdmSdkManager::Hooks& hooks = RdmSdkManager::GetHooks();
  hooks.showRewardEntryCentre = &ShowEntryCentre;
  hooks.showWalletPanel = &RdmWalletEntryBtn::ShowWallet;
  RdmSolutionDemoManager::Hooks& test = RdmSolutionDemoManager::GetHooks();
  test.skipToTargetTime = &RdmTimeManager::SkipToTargetTime;
  RdmEntryCenterPanel::Hooks& entry = RdmEntryCenterPanel::GetHooks();
  entry.showTaskCentre = &TaskCenterPanel::Open;
  // A badge while one of today's tasks is done and its reward not yet collected.
  entry.taskBadge = [] {
    // Looked up on each call, since the manager may not exist yet when the hook is set; without
    // one there is no badge.
    RdmTaskManager* tasks = RdmTaskManager::Instance.Get();
    if (!tasks) return false;
    // Stops at the first match: with one claimed task followed by one completed but unclaimed, the
    // second gives true. Null entries are skipped.
    for (RdmTask* task : tasks->DailyTaskList())
      if (task && !task->isClaimed && task->IsCompleted()) return true;
    return false;
  };
  // RdmRedeemManager stands for the whole batch below, so a repeat call renews the hooks above but
  // adds no type twice. Keep the hooks before this return and that type inside the batch.
  if (engine::TypeRegistry::Instance().Find(typeid(RdmRedeemManager))) return;
  // The task types have a marker of their own, as they may already be registered when this runs.
  if (!engine::TypeRegistry::Instance().Find(typeid(RdmTaskManager))) RegisterTaskComponents();
  ui::RegisterPanelComponents();
  // The strings are the names the values are registered under; a new SubmitResultType value needs
  // its own entry here.
  engine::RegisterEnum<SubmitResultType>("SubmitResultType",
                                         {{"EmailError", SubmitResultType::EmailError},
                                          {"AccountError", SubmitResultType::AccountError},
                                          {"SubmitSuccess", SubmitResultType::SubmitSuccess},
                                          {"SubmitFailed", SubmitResultType::SubmitFailed},
                                          {"AddressError", SubmitResultType::AddressError}});
  engine::RegisterType<RdmRedeemManager>("RdmRedeemManager");
  engine::RegisterType<RdmTimeManager>("RdmTimeManager");
  engine::RegisterType<MockRedeemedCustomerManager>("MockRedeemedCustomerManager");
  engine::RegisterType<RedeemedListColumnUI>("RedeemedListColumnUI");
  engine::RegisterType<RedeemedListPanel>("RedeemedListPanel");
  engine::RegisterType<SubmitAccountInfoPanel>("SubmitAccountInfoPanel");
  engine::RegisterType<SubmitAddressInfoPanel>("SubmitAddressInfoPanel");
  engine::RegisterType<SubmitResultPanel>("SubmitResultPanel");
  engine::RegisterType<WaitingPanel>("WaitingPanel");
  engine::RegisterRecord<RdmRedeemCardConfig>("RdmRedeemCardConfig");
  engine::RegisterType<RdmRedeemCardConfigManager>("RdmRedeemCardConfigManager");
  engine::RegisterType<RdmWalletDetailPanel>("RdmWalletDetailPanel");
  engine::RegisterType<RedeemCardUI>("RedeemCardUI");
  engine::RegisterType<RedeemCardDetailPanel>("RedeemCardDetailPanel");
  engine::RegisterType<CardSubTaskProgressUI>("CardSubTaskProgressUI");
  engine::RegisterType<RdmWalletEntryBtn>("RdmWalletEntryBtn");
  engine::RegisterType<RdmEntryCenterPanel>("RdmEntryCenterPanel");
  engine::RegisterType<RdmTestPanelEntry>("RdmTestPanelEntry");
  // Only the two concrete panels are listed; their base RedeemNoticePanel is abstract and cannot
  // be created.
  engine::RegisterType<RedeemCashNotEnoughPanel>("RedeemCashNotEnoughPanel");
  engine::RegisterType<RedeemRulesPanel>("RedeemRulesPanel");
}

}  // namespace reward
