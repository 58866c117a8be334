#pragma once
// The single-prize centre's achievements: one row per long task of the task model (scene data:
// the task id and what its reward pays). A completed task is claimed after a rewarded video
// ("wheel"); a claimed one shows "Claimed" and stays off, across runs (the task model stores it).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/tasks/RdmTask.h"
#include "reward/tasks/RdmTaskConfig.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class PrizeCenter2LongTaskUI : public engine::Component {
 public:
  RdmTaskConfig taskConfig;
  engine::Handle<engine::Text> valueText, taskDesText, progressFillText, claimBtnText;
  engine::Handle<engine::Image> progressFillImage;
  engine::Handle<engine::Button> claimBtn;

  // Finds the task on the first refresh; asks the reward's decision anew and shows the task's
  // text, progress and claim state.
  void UpdateInfo();
  // A "wheel" video; once it has paid out, pays the decision the row showed, marks the task
  // claimed and stores it. Nothing for a task not completed or already claimed.
  void OnClaimBtnClick();
  RdmTask* Task() const { return _task; }
  const RdmNS::CanShowResult& Result() const { return _result; }

  static void Register(engine::TypeBuilder<PrizeCenter2LongTaskUI>& t);
  std::string TypeName() const override { return "PrizeCenter2LongTaskUI"; }
  void Awake() override;

 private:
  void ClaimAfterVideo();
  bool Claimable();

  RdmTask* _task = nullptr;
  engine::Handle<engine::Component> _taskOwner;  // the manager _task belongs to
  RdmNS::CanShowResult _result;
};

class PrizeCenter2AchievementPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Handle<engine::Button> CloseBtnBtn;
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* PrizeCenter2LongTaskLableBackImg() { return _lableBackImg.Get(*this); }
  engine::Text* PrizeCenter2LongTaskLableText() { return _lableText.Get(*this); }
  engine::Image* PrizeCenter2LongTaskContentImg() { return _contentImg.Get(*this); }

  void Awake() override;

 private:
  ui::ChildWidget<engine::Image> _closeBtnImg{"CloseBtn"};
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _lableBackImg{"PrizeCenter2LongTaskLableBack"};
  ui::ChildWidget<engine::Text> _lableText{"PrizeCenter2LongTaskLableBack/PrizeCenter2LongTaskLable"};
  ui::ChildWidget<engine::Image> _contentImg{"PrizeCenter2LongTaskContent"};
};

class PrizeCenter2AchievementPanel : public PrizeCenter2AchievementPanelComponents,
                                     public ui::RegisteredPanel<PrizeCenter2AchievementPanel> {
 public:
  std::vector<engine::Handle<PrizeCenter2LongTaskUI>> longTaskUis;

  void LShow() override;
  void BindButtonEvent() override;
  void OnCloseBtnBtnClick() { Hide(); }

  static void Register(engine::TypeBuilder<PrizeCenter2AchievementPanel>& t);
  std::string TypeName() const override { return "PrizeCenter2AchievementPanel"; }
};

}  // namespace reward
