/*
 * Draws a daily task row and pays its reward. UpdateInfo keeps the task and the reward decision in
 * the row; a click checks both and starts the video, whose callback runs Claim, which marks the
 * task, pays the stored decision, saves, and redraws through UpdateInfo. The row holds a plain
 * pointer to the task, so the task has to outlive its use here.
 */
#include "reward/tasks/DailyTaskUI.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskText.h"

namespace reward {

void DailyTaskUI::Register(engine::TypeBuilder<DailyTaskUI>& t) {
  t.Field("taskDes", &DailyTaskUI::taskDes)
      .Field("taskIcon", &DailyTaskUI::taskIcon)
      .Field("progressFill", &DailyTaskUI::progressFill)
      .Field("progressText", &DailyTaskUI::progressText)
      .Field("rewardText", &DailyTaskUI::rewardText)
      .Field("claimBtn", &DailyTaskUI::claimBtn)
      .Field("claimBtnText", &DailyTaskUI::claimBtnText);
  t.Method("OnClaimBtnClick", &DailyTaskUI::OnClaimBtnClick);
}

void LongTaskUI::Register(engine::TypeBuilder<LongTaskUI>& t) {
  t.Field("taskDes", &LongTaskUI::taskDes)
      .Field("rewardText", &LongTaskUI::rewardText)
      .Field("redeemBtn", &LongTaskUI::redeemBtn)
      .Field("redeemBtnText", &LongTaskUI::redeemBtnText);
}

void DailyTaskUI::Awake() {
  // The listener holds a handle instead of this, so a click arriving after the row is destroyed
  // does nothing.
  engine::Handle<DailyTaskUI> self(this);
  if (engine::Button* button = claimBtn.Get())
    button->onClick.AddListener([self] {
      if (DailyTaskUI* row = self.Get()) row->OnClaimBtnClick();
    });
}

// A null task detaches the row: the widgets and the last decision stay as they were, and clicks
// are ignored until a task is set.
void DailyTaskUI::UpdateInfo(RdmTask* task) {
  _rdmTask = task;
  if (task == nullptr) return;
  if (engine::Text* t = taskDes.Get()) t->text = task->Description();
  // Counts can pass the target: 7 of 5 gives 1.4, which is cut to 1.
  if (engine::Image* fill = progressFill.Get()) fill->fillAmount = std::min(task->ProgressPercent(), 1.0f);
  if (engine::Text* t = progressText.Get()) t->text = task->ProgressDesText();
  _result = RdmSdkManager::GetCanShowResult(task->currencyName, task->eventName);
  // Cash shows as dollars; puzzle pieces are counted, not dollars.
  const char* unit = task->currencyName == ui::CurrencyName::iPhone12 ? "X" : "$";
  // A refused decision pays nothing, so it shows no amount.
  if (engine::Text* t = rewardText.Get())
    t->text = _result.canShow ? unit + CurrencyManager::CovertToDisplayString(_result.value) : "";
  engine::Button* button = claimBtn.Get();
  engine::Text* label = claimBtnText.Get();
  if (task->isClaimed) {
    if (label) label->text = TaskText("Tasks.Claimed");
    if (button) button->interactable = false;
  } else {
    if (label) label->text = TaskText("Tasks.Claim");
    // A refused decision has nothing to pay: the task waits for a granted one.
    if (button) button->interactable = task->IsCompleted() && _result.canShow;
  }
}

void DailyTaskUI::OnClaimBtnClick() {
  // Repeats the button's conditions, because this method is also registered by name and can be
  // reached without the button.
  if (_rdmTask == nullptr || _rdmTask->isClaimed || !_rdmTask->IsCompleted() || !_result.canShow) return;
  engine::Handle<DailyTaskUI> self(this);
  RdmSdkManager::TryToShowRewardVideo(_rdmTask->eventName, [self] {
    if (DailyTaskUI* row = self.Get()) row->Claim();
  });
}

void DailyTaskUI::Claim() {
  RdmTask* task = _rdmTask;
  // Checked again because the state may have changed while the video ran; a second completion for
  // a claimed task pays nothing.
  if (task == nullptr || task->isClaimed) return;
  task->SetToClaimed();
  try {
    // A CurrencyError is logged and goes no further, so the save and redraw below still happen and
    // the task stays claimed.
    CurrencyCollectManager::GetRdmCurrencyWithTween(ToCurrencyName(_result.currency.value_or("")), _result);
  } catch (const CurrencyError& e) {
    engine::Log::Error(std::string("DailyTaskUI: the reward of task \"") + task->id +
                       "\" names no currency: " + e.what());
  }
  if (RdmTaskManager* manager = RdmTaskManager::Instance.Get()) manager->SaveTask();
  // Comes after the payment because it replaces _result with a new decision.
  UpdateInfo(task);
}

}  // namespace reward
