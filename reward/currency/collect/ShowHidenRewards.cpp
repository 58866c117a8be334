/*
 * Controls two optional in-level reward buttons. Awake hides them, OnEnable starts a delayed check
 * that may reveal them, and the _Show methods, also registered by name, reveal them at once. A
 * click asks the reward bridge for a collect panel and passes a callback that hides the button
 * again. Every path that reveals a button first checks that the reward mode is open.
 */
#include "reward/currency/collect/ShowHidenRewards.h"

#include "engine/core/Transform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TimerService.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"

namespace reward {

void ShowHidenRewards::Register(engine::TypeBuilder<ShowHidenRewards>& t) {
  t.Field("ppBtn", &ShowHidenRewards::ppBtn)
      .Field("amazonBtn", &ShowHidenRewards::amazonBtn)
      .Field("isLevel2", &ShowHidenRewards::isLevel2)
      .Field("isSelfShowPP", &ShowHidenRewards::isSelfShowPP)
      .Field("isSelfShowAmazon", &ShowHidenRewards::isSelfShowAmazon);
  t.Method("_ShowAll", &ShowHidenRewards::_ShowAll)
      .Method("_ShowPP", &ShowHidenRewards::_ShowPP)
      .Method("_ShowAmazon", &ShowHidenRewards::_ShowAmazon)
      .Method("onPPBtnClk", &ShowHidenRewards::onPPBtnClk)
      .Method("onAmazonBtnClk", &ShowHidenRewards::onAmazonBtnClk);
}

void ShowHidenRewards::SetShown(engine::Handle<engine::Button>& button, bool shown) {
  // An unset handle is ignored, so callers need not check which of the two buttons the level has.
  if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

void ShowHidenRewards::Awake() {
  // The buttons exist only for the reward mode: level content never shows them by itself.
  SetShown(ppBtn, false);
  SetShown(amazonBtn, false);
}

void ShowHidenRewards::OnEnable() {
  // The lambda holds a handle, not a raw pointer, because the level may be destroyed before the
  // delay ends.
  engine::Handle<ShowHidenRewards> self(this);
  GetEngine().Timers().After(
      kShowDelay,
      [self] {
        ShowHidenRewards* s = self.Get();
        // The mode is checked when the delay ends, not when it starts. A mode that opens after 1
        // second still counts; one that opens after 3 seconds reveals nothing until the next
        // enable or a _Show call.
        if (!s || !RdmSdkManager::IsFxOpen()) return;
        // A button whose flag is off stays hidden here and waits for a _Show call.
        if (s->isSelfShowPP) SetShown(s->ppBtn, true);
        if (s->isSelfShowAmazon) SetShown(s->amazonBtn, true);
      },
      engine::ObjectHandle(this));
}

void ShowHidenRewards::Start() {
  // Listeners are added here rather than in OnEnable, where each new enable would stack another
  // one and a single tap would then ask for several rewards.
  engine::Handle<ShowHidenRewards> self(this);
  if (engine::Button* b = ppBtn.Get())
    b->onClick.AddListener([self] {
      if (ShowHidenRewards* s = self.Get()) s->onPPBtnClk();
    });
  if (engine::Button* b = amazonBtn.Get())
    b->onClick.AddListener([self] {
      if (ShowHidenRewards* s = self.Get()) s->onAmazonBtnClk();
    });
}

void ShowHidenRewards::_ShowAll() {
  // Ignores the isSelfShow flags and the delay: the open mode is the only condition.
  if (!RdmSdkManager::IsFxOpen()) return;
  engine::Log::Debug("------显示所有");
  SetShown(ppBtn, true);
  SetShown(amazonBtn, true);
}

void ShowHidenRewards::_ShowPP() {
  if (!RdmSdkManager::IsFxOpen()) return;
  engine::Log::Debug("------显示PP");
  SetShown(ppBtn, true);
}

void ShowHidenRewards::_ShowAmazon() {
  if (!RdmSdkManager::IsFxOpen()) return;
  engine::Log::Debug("------显示Amazon");
  SetShown(amazonBtn, true);
}

void ShowHidenRewards::onPPBtnClk() {
  engine::Log::Debug(isLevel2 ? "------第二关点击PP" : "------点击PP");
  engine::Handle<ShowHidenRewards> self(this);
  // isLevel2 picks the event as well as the log line: Level2PP when set, LevelPP otherwise. The
  // button stays visible until the bridge runs the callback, and by then the level may be gone,
  // hence the handle.
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, isLevel2 ? RdmEventName::Level2PP : RdmEventName::LevelPP,
                                      [self] {
                                        if (ShowHidenRewards* s = self.Get()) SetShown(s->ppBtn, false);
                                      });
}

void ShowHidenRewards::onAmazonBtnClk() {
  // The second-level line reads "PP" for the Amazon button too; it is the game's own text.
  engine::Log::Debug(isLevel2 ? "------第二关点击PP" : "------点击Amazon");
  engine::Handle<ShowHidenRewards> self(this);
  // Mirrors the PayPal handler with Level2AM or LevelAM, and hides only the Amazon button.
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::Amazon,
                                      isLevel2 ? RdmEventName::Level2AM : RdmEventName::LevelAM, [self] {
                                        if (ShowHidenRewards* s = self.Get()) SetShown(s->amazonBtn, false);
                                      });
}

}  // namespace reward
