/*
 * Switches the task centre between its daily and long-term tabs and fills the rows of the one in
 * front. Awake binds the buttons and records the daily tab's size, which SizeTabs later applies to
 * both tabs. LShow starts on the daily tab, and each tab click refills its own list from the task
 * manager. Without a manager the tabs still switch, but the rows stay as they were.
 */
#include "reward/tasks/TaskCenterPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/tasks/RdmTaskManager.h"
#include "ui/TemplateRows.h"

namespace reward {

void TaskCenterPanelComponents::Awake() {
  UIPanel::Awake();
  DailyTaskBtnBtn = ui::BindButton(*this, "Back/TopContent/DailyTaskBtn");
  LongTaskBtnBtn = ui::BindButton(*this, "Back/TopContent/LongTaskBtn");
  CloseBtnBtn = ui::BindButton(*this, "CloseBtn");
  // Comes last because the override adds its listeners to the handles filled just above; a handle
  // that is still empty gets no listener.
  BindButtonEvent();
}

void TaskCenterPanel::Register(engine::TypeBuilder<TaskCenterPanel>& t) {
  t.Base<ui::UIPanel>()
      .Field("dailyTaskTemplate", &TaskCenterPanel::dailyTaskTemplate)
      .Field("longTaskTemplate", &TaskCenterPanel::longTaskTemplate)
      .Field("tabOnSprite", &TaskCenterPanel::tabOnSprite)
      .Field("tabOffSprite", &TaskCenterPanel::tabOffSprite)
      .Field("tabOnTextColor", &TaskCenterPanel::tabOnTextColor)
      .Field("tabOffTextColor", &TaskCenterPanel::tabOffTextColor);
  t.Method("OnDailyTaskBtnBtnClick", &TaskCenterPanel::OnDailyTaskBtnBtnClick)
      .Method("OnLongTaskBtnBtnClick", &TaskCenterPanel::OnLongTaskBtnBtnClick);
}

void TaskCenterPanel::Open() {
  // Only the missing panel is handled here; any other exception passes on to the caller.
  try {
    ShowPanel();
  } catch (const ui::MissingPanelError&) {
    engine::Log::Warning("TaskCenterPanel: the scene has no task centre");
  }
}

void TaskCenterPanel::Awake() {
  TaskCenterPanelComponents::Awake();
  // Taken once, before SizeTabs first changes a tab. Read later, it could pick up the shortened
  // height of a tab at the back and make both tabs smaller with every switch.
  if (engine::Button* daily = DailyTaskBtnBtn.Get())
    if (auto* rect = daily->GetGameObject().GetRectTransform()) _topBtnSize = rect->sizeDelta;
}

void TaskCenterPanel::BindButtonEvent() {
  // The listeners hold a handle instead of a plain pointer and test it on each click, so a click
  // after the panel is gone does nothing.
  engine::Handle<TaskCenterPanel> self(this);
  auto bind = [&self](engine::Handle<engine::Button>& button, void (TaskCenterPanel::*handler)()) {
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self, handler] {
        if (TaskCenterPanel* p = self.Get()) (p->*handler)();
      });
  };
  bind(DailyTaskBtnBtn, &TaskCenterPanel::OnDailyTaskBtnBtnClick);
  bind(LongTaskBtnBtn, &TaskCenterPanel::OnLongTaskBtnBtnClick);
  bind(CloseBtnBtn, &TaskCenterPanel::OnCloseBtnBtnClick);
}

void TaskCenterPanel::LShow() {
  UIPanel::LShow();
  _pop.Open(*this);
  // Set on every show, so a panel closed on the long-term tab opens on the daily one again.
  type = TaskCenterType::Daily;
  UpdateDailyTask();
}

void TaskCenterPanel::LHide() {
  // The base class hides the panel from the callback handed to Close, not right here. The handle
  // covers a panel that no longer exists when the callback runs.
  _pop.Close(*this, [h = engine::Handle<TaskCenterPanel>(this)] {
    if (auto* p = h.Get()) p->UIPanel::LHide();
  });
}

void TaskCenterPanel::OnDailyTaskBtnBtnClick() {
  type = TaskCenterType::Daily;
  UpdateDailyTask();
}

void TaskCenterPanel::OnLongTaskBtnBtnClick() {
  type = TaskCenterType::LongTerm;
  UpdateLongTask();
}

void TaskCenterPanel::SizeTabs(engine::Button* front, engine::Button* back, engine::Text* frontText,
                               engine::Text* backText) {
  auto style = [](engine::Button* tab, const std::string& sprite) {
    if (tab == nullptr || sprite.empty()) return;
    if (auto* image = tab->GetGameObject().GetComponent<engine::Image>()) image->sprite = sprite;
  };
  if (front)
    if (auto* rect = front->GetGameObject().GetRectTransform()) rect->sizeDelta = _topBtnSize;
  // The tab behind keeps the full width and gets 80% of the height, so a recorded height of 100
  // becomes 80. Both tabs are sized from _topBtnSize and not from their present size, which keeps
  // repeated switches from adding up.
  if (back)
    if (auto* rect = back->GetGameObject().GetRectTransform())
      rect->sizeDelta = {_topBtnSize.x, _topBtnSize.y * 0.8f};
  style(front, tabOnSprite);
  style(back, tabOffSprite);
  if (frontText) frontText->color = tabOnTextColor;
  if (backText) backText->color = tabOffTextColor;
}

void TaskCenterPanel::UpdateDailyTask() {
  SizeTabs(DailyTaskBtnBtn.Get(), LongTaskBtnBtn.Get(), DailyTaskBtnTextText(), LongTaskBtnTextText());
  if (auto* scroll = DailyTaskScrollRect()) scroll->GetGameObject().SetActive(true);
  if (auto* scroll = LongTaskScrollRect()) scroll->GetGameObject().SetActive(false);
  RdmTaskManager* manager = RdmTaskManager::Instance.Get();
  if (manager == nullptr) return;
  std::vector<RdmTask*> tasks = manager->DailyTaskList();
  // Row i shows task i. A null row skips that task only, and the loop goes on with the next.
  for (size_t i = 0; i < tasks.size(); ++i)
    if (DailyTaskUI* row =
            ui::TemplateRowAt(_dailyTaskUis, i, dailyTaskTemplate.Get(), DailyTaskContentRect(),
                              "TaskCenterPanel \"" + GetGameObject().Path() + "\""))
      row->UpdateInfo(tasks[i]);
}

void TaskCenterPanel::UpdateLongTask() {
  // Buttons and texts have to change places together, because SizeTabs tells front from back by
  // argument position alone.
  SizeTabs(LongTaskBtnBtn.Get(), DailyTaskBtnBtn.Get(), LongTaskBtnTextText(), DailyTaskBtnTextText());
  if (auto* scroll = LongTaskScrollRect()) scroll->GetGameObject().SetActive(true);
  if (auto* scroll = DailyTaskScrollRect()) scroll->GetGameObject().SetActive(false);
  RdmTaskManager* manager = RdmTaskManager::Instance.Get();
  if (manager == nullptr) return;
  std::vector<RdmTaskGroup*> groups = manager->TaskGroupList();
  for (size_t i = 0; i < groups.size(); ++i)
    if (LongTaskUI* row = ui::TemplateRowAt(_longTaskUis, i, longTaskTemplate.Get(), LongTaskContentRect(),
                                            "TaskCenterPanel \"" + GetGameObject().Path() + "\""))
      row->UpdateInfo(groups[i]);
}

}  // namespace reward
