#pragma once
// The task centre: today's daily tasks, each with its progress and reward and a claim after a
// rewarded video, and a second tab with the task groups. Opened from the reward entry centre:
//
//   reward::TaskCenterPanel::Open();
//
// Rows are created from the row templates the first time they are needed and reused on every
// later update; rows beyond the current number of tasks are left as they are.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "reward/tasks/DailyTaskUI.h"
#include "ui/PanelPop.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class TaskCenterPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> DailyTaskBtnBtn;
  engine::Handle<engine::Button> LongTaskBtnBtn;
  engine::Handle<engine::Button> CloseBtnBtn;

  engine::ScrollRect* DailyTaskScrollRect() { return _dailyTaskScrollRect.Get(*this); }
  engine::RectTransform* DailyTaskContentRect() { return _dailyTaskContentRect.Get(*this); }
  engine::ScrollRect* LongTaskScrollRect() { return _longTaskScrollRect.Get(*this); }
  engine::RectTransform* LongTaskContentRect() { return _longTaskContentRect.Get(*this); }
  engine::Image* BlackImg() { return _blackImg.Get(*this); }
  engine::Text* TaskCenterLableText() { return _taskCenterLableText.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::RectTransform* TopContentRect() { return _topContentRect.Get(*this); }
  engine::Text* DailyTaskBtnTextText() { return _dailyTaskBtnTextText.Get(*this); }
  engine::Text* LongTaskBtnTextText() { return _longTaskBtnTextText.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::ScrollRect> _dailyTaskScrollRect{"Back/DailyTaskScroll"};
  ui::ChildWidget<engine::RectTransform> _dailyTaskContentRect{"Back/DailyTaskScroll/DailyTaskContent"};
  ui::ChildWidget<engine::ScrollRect> _longTaskScrollRect{"Back/LongTaskScroll"};
  ui::ChildWidget<engine::RectTransform> _longTaskContentRect{"Back/LongTaskScroll/LongTaskContent"};
  ui::ChildWidget<engine::Image> _blackImg{"Black"};
  ui::ChildWidget<engine::Text> _taskCenterLableText{"TaskCenterLable"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::RectTransform> _topContentRect{"Back/TopContent"};
  ui::ChildWidget<engine::Text> _dailyTaskBtnTextText{"Back/TopContent/DailyTaskBtn/DailyTaskBtnText"};
  ui::ChildWidget<engine::Text> _longTaskBtnTextText{"Back/TopContent/LongTaskBtn/LongTaskBtnText"};
};

class TaskCenterPanel : public TaskCenterPanelComponents, public ui::RegisteredPanel<TaskCenterPanel> {
 public:
  enum class TaskCenterType { Daily = 0, LongTerm = 1 };

  TaskCenterType type = TaskCenterType::Daily;
  engine::Handle<engine::GameObject> dailyTaskTemplate;
  engine::Handle<engine::GameObject> longTaskTemplate;
  // The tab in front and the one behind (scene data; empty keeps the layout's sprite).
  std::string tabOnSprite;
  std::string tabOffSprite;
  engine::Color tabOnTextColor{1, 1, 1, 1};
  engine::Color tabOffTextColor{0.43f, 0.41f, 0.38f, 1};

  // Shows the panel on its daily tab; logs when the scene has no task centre.
  static void Open();

  void Awake() override;
  void LShow() override;
  void LHide() override;
  void BindButtonEvent() override;

  void UpdateDailyTask();
  void UpdateLongTask();
  void OnDailyTaskBtnBtnClick();
  void OnLongTaskBtnBtnClick();
  void OnCloseBtnBtnClick() { Hide(); }

  const std::vector<engine::Handle<DailyTaskUI>>& DailyTaskUis() const { return _dailyTaskUis; }
  const std::vector<engine::Handle<LongTaskUI>>& LongTaskUis() const { return _longTaskUis; }

  static void Register(engine::TypeBuilder<TaskCenterPanel>& t);
  std::string TypeName() const override { return "TaskCenterPanel"; }

 private:
  void SizeTabs(engine::Button* front, engine::Button* back, engine::Text* frontText, engine::Text* backText);

  std::vector<engine::Handle<DailyTaskUI>> _dailyTaskUis;
  std::vector<engine::Handle<LongTaskUI>> _longTaskUis;
  engine::Vector2 _topBtnSize;
  ui::PanelPop _pop;
};

}  // namespace reward
