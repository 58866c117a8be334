/*
 * Runs a panel of sign-in day slots whose button is paid for with a rewarded video. Awake binds
 * the button and collects the slots, and LShow fills them from PrizeCenterDailyManager through
 * UpdateInfo. That refresh also records _todayIndex, which the video's payout callback later uses
 * to pick the slot to sign in, so a refresh has to come before a sign-in. The slot supplies the
 * currency and the cached result for the manager, and both this panel and PrizeCenter2Panel are
 * then refreshed.
 */
#include "reward/prizedaily/PrizeCenterDailyRewardPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/prizedaily/PrizeCenter2Panel.h"
#include "reward/prizedaily/PrizeCenterDailyManager.h"
#include "reward/prizedaily/WheelVideo.h"
#include "reward/redeem/PanelWidgets.h"
#include "reward/tasks/TaskText.h"
#include "sdk/rdm/RdmNumbers.h"

namespace Tarn {

void PrizeCenterDailyRewardPanelComponents::Awake() {
  UIPanel::Awake();
  SignInBtnBtn = ui::BindButton(*this, "MyPrizePuzzleDetailBack/SignInBtn");
  // Has to follow the binding above: OnClick returns silently on a null button, so the click would
  // never be attached.
  BindButtonEvent();
}

void PrizeCenterDailyRewardPanel::Register(engine::TypeBuilder<PrizeCenterDailyRewardPanel>& t) {
  t.Base<ui::UIPanel>();
  t.Method("OnSignInBtnBtnClick", &PrizeCenterDailyRewardPanel::OnSignInBtnBtnClick);
}

void MyPrizeCenterDailySignUI::Register(engine::TypeBuilder<MyPrizeCenterDailySignUI>& t) {
  t.Field("checkImg", &MyPrizeCenterDailySignUI::checkImg)
      .Field("valueBackImg", &MyPrizeCenterDailySignUI::valueBackImg)
      .Field("prizeIconImg", &MyPrizeCenterDailySignUI::prizeIconImg)
      .Field("valueText", &MyPrizeCenterDailySignUI::valueText)
      .Field("dayText", &MyPrizeCenterDailySignUI::dayText)
      .Field("currencyName", &MyPrizeCenterDailySignUI::currencyName)
      .Field("eventName", &MyPrizeCenterDailySignUI::eventName);
}

void PrizeCenterDailyRewardPanel::Awake() {
  PrizeCenterDailyRewardPanelComponents::Awake();
  // Emptied first, so that a repeated Awake would not list the slots twice.
  dailyuis.clear();
  for (MyPrizeCenterDailySignUI* slot :
       GetGameObject().GetComponentsInChildren<MyPrizeCenterDailySignUI>(true))
    dailyuis.emplace_back(slot);
  // A wrong count is logged but not fatal, since UpdateInfo stops at the shorter of the slot and
  // day lists: with 5 slots and 7 days, days 0 to 4 are shown.
  if (dailyuis.size() != 7)
    engine::Log::Error("PrizeCenterDailyRewardPanel: " + std::to_string(dailyuis.size()) +
                       " day slots in the layout, not 7");
}

void PrizeCenterDailyRewardPanel::BindButtonEvent() {
  reward::OnClick(SignInBtnBtn.Get(), this, &PrizeCenterDailyRewardPanel::OnSignInBtnBtnClick);
}

void PrizeCenterDailyRewardPanel::LShow() {
  UIPanel::LShow();
  UpdateInfo();
}

void PrizeCenterDailyRewardPanel::UpdateInfo() {
  PrizeCenterDailyManager* manager = PrizeCenterDailyManager::Instance.Get();
  if (manager == nullptr) return;
  // Stays 0 when no day is ToGet, so 0 alone does not mean that the first day can be signed;
  // CanSignIn decides that.
  _todayIndex = 0;
  for (size_t i = 0; i < dailyuis.size() && i < manager->dailyClass.size(); ++i) {
    const DailyClass& day = manager->dailyClass[i];
    if (MyPrizeCenterDailySignUI* slot = dailyuis[i].Get()) slot->UpdateInfo(day);
    // Should several days be ToGet, the last one wins. The index is stored even when the slot's
    // handle is empty, which is why SignInAfterVideo tests the slot again.
    if (day.state == DailyRewardState::ToGet) _todayIndex = static_cast<int>(i);
  }
  reward::ShowWidget(SignInBtnBtn.Get(), manager->CanSignIn());
}

void PrizeCenterDailyRewardPanel::OnSignInBtnBtnClick() {
  PrizeCenterDailyManager* manager = PrizeCenterDailyManager::Instance.Get();
  if (manager == nullptr || !isShowIng || !manager->CanSignIn()) return;
  // The video may outlast the panel; the handle turns a late payout callback into a no-op instead
  // of a call on a destroyed object.
  engine::Handle<PrizeCenterDailyRewardPanel> self(this);
  reward::ShowWheelVideo([self] {
    if (PrizeCenterDailyRewardPanel* panel = self.Get()) panel->SignInAfterVideo();
  });
}

// Looks up the manager and slot afresh, because either may have gone while the video ran.
void PrizeCenterDailyRewardPanel::SignInAfterVideo() {
  PrizeCenterDailyManager* manager = PrizeCenterDailyManager::Instance.Get();
  if (manager == nullptr || _todayIndex < 0 || static_cast<size_t>(_todayIndex) >= dailyuis.size()) return;
  MyPrizeCenterDailySignUI* slot = dailyuis[static_cast<size_t>(_todayIndex)].Get();
  if (slot == nullptr) return;
  // Stays null when the centre or its icon is missing; the sign-in still goes ahead with a null
  // target.
  engine::Transform* target = nullptr;
  try {
    if (engine::RectTransform* icon = reward::PrizeCenter2Panel::Panel().PrizePuzzleIconRect()) target = icon;
  } catch (const ui::MissingPanelError&) {
    engine::Log::Warning("PrizeCenterDailyRewardPanel: the scene has no PrizeCenter2Panel");
  }
  // Comes before both refreshes, so that they read the manager's state after the sign-in.
  manager->SignIn(target, slot->currencyName, slot->Result());
  UpdateInfo();
  // The centre is optional here too; its absence was already logged above, so this catch stays
  // silent.
  try {
    reward::PrizeCenter2Panel::Panel().UpdateInfo();
  } catch (const ui::MissingPanelError&) {
  }
}

void MyPrizeCenterDailySignUI::UpdateInfo(const DailyClass& slot) {
  daily = slot;
  if (engine::Image* mark = checkImg.Get())
    mark->GetGameObject().SetActive(slot.state == DailyRewardState::Got);
  const engine::Color tint = slot.state == DailyRewardState::Lock ? kLockTint : engine::Color::White();
  if (engine::Image* back = valueBackImg.Get()) back->color = tint;
  if (engine::Image* icon = prizeIconImg.Get()) icon->color = tint;
  // The index counts from 0 and the label from 1: index 6 is shown as day 7.
  if (engine::Text* label = dayText.Get())
    label->text = reward::TaskText("Daily.Day", {std::to_string(slot.index + 1)});
  // Looked up once and kept, so the amount on the label and the stored result come from the same
  // lookup.
  _result = reward::RdmSdkManager::GetCanShowResult(currencyName, eventName);
  if (engine::Text* label = valueText.Get()) label->text = "X" + RdmNS::FloatToInvariantString(_result.value);
}

}  // namespace Tarn
