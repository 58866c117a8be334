/*
 * Shows the seven-day sign-in week of a DailyManager and turns a tap into a claim. Show(manager)
 * keeps a handle to the manager and copies its slot states into the slot widgets. The panel's own
 * button and each slot's claim button both end in DailyRewardPanel::OnSignInBtnClick, which signs
 * in, redraws and hides. The manager is reread at every redraw, and nothing is drawn or claimed
 * once its handle is empty.
 */
#include "reward/daily/DailyRewardPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/daily/DailyManager.h"
#include "reward/tasks/TaskText.h"

namespace Tarn {

void DailyRewardPanel::Register(engine::TypeBuilder<DailyRewardPanel>& t) {
  t.Base<ui::UIPanel>()
      .Field("blackImage", &DailyRewardPanel::blackImage)
      .Field("backImage", &DailyRewardPanel::backImage)
      .Field("signInBtn", &DailyRewardPanel::signInBtn)
      .Field("dailySignUis", &DailyRewardPanel::dailySignUis);
  t.Method("OnSignInBtnClick", &DailyRewardPanel::OnSignInBtnClick);
}

void DailySignUI::Register(engine::TypeBuilder<DailySignUI>& t) {
  t.Field("checkImg", &DailySignUI::checkImg)
      .Field("claimBtn", &DailySignUI::claimBtn)
      .Field("coinValueText", &DailySignUI::coinValueText)
      .Field("dayText", &DailySignUI::dayText);
  t.Method("OnClaimBtnClick", &DailySignUI::OnClaimBtnClick);
}

void DailyRewardPanel::Awake() {
  UIPanel::Awake();
  engine::Handle<DailyRewardPanel> self(this);
  if (engine::Button* button = signInBtn.Get())
    button->onClick.AddListener([self] {
      if (DailyRewardPanel* p = self.Get()) p->OnSignInBtnClick();
    });
  _pop.backdropPath = blackImage.Get() ? blackImage->GetGameObject().Name() : "Black";
  _pop.boxPath = backImage.Get() ? backImage->GetGameObject().Name() : "Back";
}

void DailyRewardPanel::Show(DailyManager& manager) {
  Show();
  _pop.Open(*this);
  // Has to be set before UpdateInfo, which returns early without a manager.
  _manager = engine::Handle<DailyManager>(&manager);
  UpdateInfo();
}

void DailyRewardPanel::UpdateInfo() {
  DailyManager* manager = _manager.Get();
  if (manager == nullptr) return;
  // Stops at the shorter list, so a layout with fewer or more than seven slots stays in range.
  for (size_t i = 0; i < dailySignUis.size() && i < manager->dailyClass.size(); ++i)
    if (DailySignUI* slot = dailySignUis[i].Get()) slot->UpdateInfo(manager->dailyClass[i]);
  if (engine::Button* button = signInBtn.Get()) button->interactable = manager->CanSignIn();
}

void DailyRewardPanel::OnSignInBtnClick() {
  DailyManager* manager = _manager.Get();
  if (manager == nullptr || !isShowIng) return;
  manager->SignIn();
  UpdateInfo();
  if (engine::Button* button = signInBtn.Get()) button->interactable = manager->CanSignIn();
  Hide();
}

void DailyRewardPanel::LHide() {
  // The base LHide waits for the pop's callback. The handle covers a panel destroyed in between,
  // and the qualified call keeps this override from calling itself again.
  _pop.Close(*this, [h = engine::Handle<DailyRewardPanel>(this)] {
    if (auto* p = h.Get()) p->UIPanel::LHide();
  });
}

void DailySignUI::Awake() {
  engine::Handle<DailySignUI> self(this);
  if (engine::Button* button = claimBtn.Get())
    button->onClick.AddListener([self] {
      if (DailySignUI* s = self.Get()) s->OnClaimBtnClick();
    });
}

void DailySignUI::UpdateInfo(const DailyClass& slot) {
  daily = slot;
  if (engine::GameObject* mark = checkImg.Get()) mark->SetActive(slot.state == DailyRewardState::Got);
  // Switches the button's whole object, so a slot that is not ToGet shows no button instead of a
  // greyed one.
  if (engine::Button* button = claimBtn.Get())
    button->GetGameObject().SetActive(slot.state == DailyRewardState::ToGet);
  if (engine::Text* label = dayText.Get())
    label->text = reward::TaskText("Daily.Day", {std::to_string(slot.index + 1)});
}

void DailySignUI::OnClaimBtnClick() {
  if (auto* p = GetGameObject().GetComponentInParent<DailyRewardPanel>(true)) p->OnSignInBtnClick();
}

}  // namespace Tarn
