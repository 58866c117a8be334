/*
 * Refreshes the achievement rows and turns a completed task into a payment. Showing the panel has
 * its rows look up their task and fetch a reward decision, which a row keeps in _result until its
 * next refresh. A tap runs from OnClaimBtnClick through the video to ClaimAfterVideo, which pays
 * that kept decision. Both steps ask Claimable, because the video leaves time for the task or its
 * manager to change.
 */
#include "reward/prizedaily/PrizeCenter2AchievementPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prizedaily/PrizeCenter2Panel.h"
#include "reward/prizedaily/WheelVideo.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskText.h"
#include "sdk/rdm/RdmNumbers.h"

namespace reward {

void PrizeCenter2AchievementPanelComponents::Awake() {
  UIPanel::Awake();
  // BindButtonEvent is virtual and lands in the derived panel, which reads CloseBtnBtn, so the
  // button has to be looked up first.
  CloseBtnBtn = ui::BindButton(*this, "CloseBtn");
  BindButtonEvent();
}

void PrizeCenter2AchievementPanel::Register(engine::TypeBuilder<PrizeCenter2AchievementPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Field("longTaskUis", &PrizeCenter2AchievementPanel::longTaskUis);
  t.Method("OnCloseBtnBtnClick", &PrizeCenter2AchievementPanel::OnCloseBtnBtnClick);
}

void PrizeCenter2LongTaskUI::Register(engine::TypeBuilder<PrizeCenter2LongTaskUI>& t) {
  t.Field("taskConfig", &PrizeCenter2LongTaskUI::taskConfig)
      .Field("valueText", &PrizeCenter2LongTaskUI::valueText)
      .Field("taskDesText", &PrizeCenter2LongTaskUI::taskDesText)
      .Field("progressFillText", &PrizeCenter2LongTaskUI::progressFillText)
      .Field("claimBtnText", &PrizeCenter2LongTaskUI::claimBtnText)
      .Field("progressFillImage", &PrizeCenter2LongTaskUI::progressFillImage)
      .Field("claimBtn", &PrizeCenter2LongTaskUI::claimBtn);
  t.Method("OnClaimBtnClick", &PrizeCenter2LongTaskUI::OnClaimBtnClick);
}

void PrizeCenter2AchievementPanel::BindButtonEvent() {
  OnClick(CloseBtnBtn.Get(), this, &PrizeCenter2AchievementPanel::OnCloseBtnBtnClick);
}

void PrizeCenter2AchievementPanel::LShow() {
  UIPanel::LShow();
  for (const auto& row : longTaskUis)
    if (PrizeCenter2LongTaskUI* r = row.Get()) r->UpdateInfo();
}

void PrizeCenter2LongTaskUI::Awake() {
  OnClick(claimBtn.Get(), this, &PrizeCenter2LongTaskUI::OnClaimBtnClick);
}

void PrizeCenter2LongTaskUI::UpdateInfo() {
  // The task is kept once found, for as long as the task manager that holds it lives.
  if (_task == nullptr || _taskOwner.Get() == nullptr) {
    _task = RdmTaskManager::GetTask(taskConfig.id);
    // _task is a raw pointer into the manager; holding the owner by handle lets a later refresh
    // notice that the manager is gone.
    _taskOwner = engine::Handle<engine::Component>(RdmTaskManager::Instance.Get());
  }
  _result = RdmSdkManager::GetCanShowResult(taskConfig.currencyName, taskConfig.eventName);
  SetText(valueText.Get(), "X" + RdmNS::FloatToInvariantString(_result.value));
  engine::Button* button = claimBtn.Get();
  if (_task == nullptr) {
    // A row whose task the model does not have cannot be claimed.
    if (button) button->interactable = false;
    return;
  }
  SetText(taskDesText.Get(), _task->Description());
  SetText(progressFillText.Get(), _task->ProgressDesText());
  if (engine::Image* fill = progressFillImage.Get())
    fill->fillAmount = std::clamp(_task->ProgressPercent(), 0.0f, 1.0f);
  // Claimed is tested before completed: a claimed task may still count as completed and must not
  // turn the button on again.
  if (_task->isClaimed) {
    if (button) button->interactable = false;
    SetText(claimBtnText.Get(), TaskText("Tasks.Claimed"));
    return;
  }
  SetText(claimBtnText.Get(), TaskText("Tasks.Claim"));
  if (button) button->interactable = _task->IsCompleted();
}

// The owner is tested before the task is read, because a destroyed manager takes its tasks with
// it.
bool PrizeCenter2LongTaskUI::Claimable() {
  return _task != nullptr && _taskOwner.Get() != nullptr && !_task->isClaimed && _task->IsCompleted();
}

void PrizeCenter2LongTaskUI::OnClaimBtnClick() {
  if (!Claimable()) return;
  // The row can be destroyed while the video plays; the handle then yields null and the claim is
  // dropped.
  engine::Handle<PrizeCenter2LongTaskUI> self(this);
  ShowWheelVideo([self] {
    if (PrizeCenter2LongTaskUI* row = self.Get()) row->ClaimAfterVideo();
  });
}

void PrizeCenter2LongTaskUI::ClaimAfterVideo() {
  // The video may end after the task was claimed some other way.
  if (!Claimable()) return;
  // Paid before UpdateInfo, which overwrites _result with a new decision. A value of 10 gives the
  // label "+10".
  CurrencyCollectManager::GetRdmCurrencyWithRisingTween(taskConfig.currencyName, _result, {0.0f, 0.0f},
                                                        "+" + RdmNS::FloatToInvariantString(_result.value),
                                                        20.0f);
  _task->SetToClaimed();
  if (RdmTaskManager* tasks = RdmTaskManager::Instance.Get()) tasks->SaveTask();
  UpdateInfo();
  // The claim is already stored, so a scene without the centre panel just skips this refresh.
  try {
    PrizeCenter2Panel::Panel().UpdateInfo();
  } catch (const ui::MissingPanelError&) {
  }
}

}  // namespace reward
