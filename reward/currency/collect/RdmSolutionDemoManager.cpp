/*
 * Backs a test panel whose buttons call the reward flows directly. Update polls the SDK status and
 * shows either the status label or the button panel. The button handlers ask the reward bridge for
 * a collect panel, open choose-four, add task progress or grant currency through Grant. The time
 * skip is the exception: it goes through a hook that other code has to set. The component keeps no
 * state of its own beyond its two scene handles.
 */
#include "reward/currency/collect/RdmSolutionDemoManager.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/collect/ChooseFourRewardPanel.h"
#include "reward/tasks/RdmTaskManager.h"

namespace reward {

namespace {

// Every grant button pays this amount, whatever value the SDK's result carries.
constexpr float kGrantValue = 50.0f;

const char* StatusName(RdmNS::RdmStatus status) {
  switch (status) {
    case RdmNS::RdmStatus::NOT_INIT: return "NOT_INIT";
    case RdmNS::RdmStatus::INITING: return "INITING";
    case RdmNS::RdmStatus::RDM_OPEN: return "RDM_OPEN";
    case RdmNS::RdmStatus::RDM_CLOSE: return "RDM_CLOSE";
  }
  // Reached only for a status the switch does not list. With no default case, a compiler that
  // warns about unhandled enumerators can point out a newly added one.
  return "NOT_INIT";
}

// The time skip belongs to the redeem folder's game clock, reached through a hook it sets.
void NotAvailableYet(const std::string& what) { engine::Log::Info("Test panel: " + what + " is not available yet"); }

}  // namespace

void RdmSolutionDemoManager::Register(engine::TypeBuilder<RdmSolutionDemoManager>& t) {
  t.Field("demoPanel", &RdmSolutionDemoManager::demoPanel).Field("text", &RdmSolutionDemoManager::text);
  // Handlers are bound by these strings, so renaming a C++ method is harmless while its string
  // stays the same; changing the string breaks the scenes that use it.
  t.Method("OnShowPayPalCollectPanelBtnClick", &RdmSolutionDemoManager::OnShowPayPalCollectPanelBtnClick)
      .Method("OnShowAmazonCollectPanelBtnClick", &RdmSolutionDemoManager::OnShowAmazonCollectPanelBtnClick)
      .Method("OnShowPuzzleCollectPanelBtn", &RdmSolutionDemoManager::OnShowPuzzleCollectPanelBtn)
      .Method("OnNoPopBtnClick", &RdmSolutionDemoManager::OnNoPopBtnClick)
      .Method("OnChooseFourBtnClick", &RdmSolutionDemoManager::OnChooseFourBtnClick)
      .Method("OnAddPassLevelBtnClick", &RdmSolutionDemoManager::OnAddPassLevelBtnClick)
      .Method("OnAddSignBtnClick", &RdmSolutionDemoManager::OnAddSignBtnClick)
      .Method("OnAddVideoBtnClick", &RdmSolutionDemoManager::OnAddVideoBtnClick)
      .Method("OnGetPayPalBtnClick", &RdmSolutionDemoManager::OnGetPayPalBtnClick)
      .Method("OnGetAmazonBtnClick", &RdmSolutionDemoManager::OnGetAmazonBtnClick)
      .Method("OnGetPrizeBtnClick", &RdmSolutionDemoManager::OnGetPrizeBtnClick)
      .Method("OnSkipThreeDayBtnClick", &RdmSolutionDemoManager::OnSkipThreeDayBtnClick);
}

void RdmSolutionDemoManager::Update() {
  const RdmNS::RdmStatus status = RdmSdkManager::CurrentStatus();
  const bool open = status == RdmNS::RdmStatus::RDM_OPEN;
  // The label and the panel are handled separately, so either handle may be unset. The status text
  // is written only while the label is visible.
  if (engine::Text* label = text.Get()) {
    label->GetGameObject().SetActive(!open);
    if (!open) label->text = StatusName(status);
  }
  if (engine::GameObject* content = demoPanel.Get()) content->SetActive(open);
}

void RdmSolutionDemoManager::OnShowPayPalCollectPanelBtnClick() {
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, RdmEventName::FlyPP, {});
}
void RdmSolutionDemoManager::OnShowAmazonCollectPanelBtnClick() {
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::Amazon, RdmEventName::FlyAm, {});
}
void RdmSolutionDemoManager::OnShowPuzzleCollectPanelBtn() {
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::iPhone12, RdmEventName::GiftRv, {});
}
void RdmSolutionDemoManager::OnNoPopBtnClick() {
  // Same currency as the puzzle button but a different event, so the two buttons exercise
  // different events for one prize.
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::iPhone12, RdmEventName::iPhoneRv, {});
}
void RdmSolutionDemoManager::OnChooseFourBtnClick() {
  // This handler goes straight to the panel instead of through the bridge, so it has to check the
  // mode itself.
  if (!RdmSdkManager::IsFxOpen()) return;
  try {
    // A scene without this panel makes the button do nothing.
    ChooseFourRewardPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
  }
}
RdmSolutionDemoManager::Hooks& RdmSolutionDemoManager::GetHooks() {
  // Built on first use and shared by all instances, so the hook can be set before any test panel
  // exists.
  static Hooks hooks;
  return hooks;
}

void RdmSolutionDemoManager::OnAddPassLevelBtnClick() {
  // One click adds 100 passed levels; the sign button adds 1 active day and the video button 50
  // videos. Without a task manager the click is ignored.
  if (RdmTaskManager* tasks = RdmTaskManager::Instance.Get()) tasks->AddTaskCount(RdmTaskType::PassLevel, 100);
}
void RdmSolutionDemoManager::OnAddSignBtnClick() {
  if (RdmTaskManager* tasks = RdmTaskManager::Instance.Get()) tasks->AddTaskCount(RdmTaskType::ActiveDay, 1);
}
void RdmSolutionDemoManager::OnAddVideoBtnClick() {
  if (RdmTaskManager* tasks = RdmTaskManager::Instance.Get()) tasks->AddTaskCount(RdmTaskType::WatchVideo, 50);
}
void RdmSolutionDemoManager::OnSkipThreeDayBtnClick() {
  // An unset hook is an empty function, and calling it would throw; the log line takes its place.
  if (const auto& skip = GetHooks().skipToTargetTime)
    skip();
  else
    NotAvailableYet("SkipToTargetTime");
}

void RdmSolutionDemoManager::Grant(ui::CurrencyName currency, RdmEventName eventName) {
  // The SDK's result serves as a template for the event. Its value and currency are overwritten,
  // and its verdict on whether the reward may be shown is not consulted, so the grant goes ahead
  // either way.
  RdmNS::CanShowResult result = RdmSdkManager::GetCanShowResult(currency, eventName);
  result.value = kGrantValue;
  result.currency = std::string(ui::CurrencyNameText(currency));
  CurrencyManager::AddTrueCurrency(result);
  // Comes after the add so that the displayed balance takes in the new 50. No coin flight is
  // started here.
  CurrencyManager::SyncTheDisplayCurrencyToTrue(currency);
}

void RdmSolutionDemoManager::OnGetPayPalBtnClick() { Grant(ui::CurrencyName::PayPal, RdmEventName::FlyPP); }
void RdmSolutionDemoManager::OnGetAmazonBtnClick() { Grant(ui::CurrencyName::Amazon, RdmEventName::FlyAm); }
// Uses the same event as the no-pop button, not the puzzle button's GiftRv.
void RdmSolutionDemoManager::OnGetPrizeBtnClick() { Grant(ui::CurrencyName::iPhone12, RdmEventName::iPhoneRv); }

}  // namespace reward
