/*
 * Counts frame time and opens the flying item's panel whenever the count reaches the limit. While
 * the feature is closed the count stands still; while a collect or choose-four panel shows, it
 * goes back to zero, so a full 30 seconds must pass after that panel is gone.
 */
#include "reward/currency/collect/FlyRewardManager.h"

#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/currency/collect/ChooseFourRewardPanel.h"
#include "reward/currency/collect/RdmCollectRewardPanel.h"
#include "reward/currency/collect/RdmFlyPanel.h"
#include "ui/RdmReusePanelManager.h"

namespace reward {

engine::Handle<FlyRewardManager> FlyRewardManager::_instance;

FlyRewardManager* FlyRewardManager::Instance() { return _instance.Get(); }

void ChooseFourRewardData::Register(engine::RecordBuilder<ChooseFourRewardData>& r) {
  r.Field("currencyName", &ChooseFourRewardData::currencyName).Field("eventName", &ChooseFourRewardData::eventName);
}

void FlyRewardManager::Register(engine::TypeBuilder<FlyRewardManager>& t) {
  t.Field("showFlyTimer", &FlyRewardManager::showFlyTimer).Field("dataList", &FlyRewardManager::dataList);
}

void FlyRewardManager::Awake() { _instance = engine::Handle<FlyRewardManager>(this); }

void FlyRewardManager::OnDestroy() {
  // Clears the pointer only if it still names this object, as a newer manager may have taken it
  // over in Awake.
  if (_instance.Get() == this) _instance = {};
}

void FlyRewardManager::Update() {
  if (!RdmSdkManager::IsFxOpen()) return;
  if (ui::RdmReusePanelManager::IsPanelShowing<RdmCollectRewardPanel>() || ChooseFourRewardPanel::IsShowing()) {
    showFlyTimer = 0.0f;
    return;
  }
  showFlyTimer += GetTime().DeltaTime();
  if (showFlyTimer < kShowFlySeconds) return;
  // Reset before the call, so a missing panel is tried again after 30 seconds and not on the next
  // frame.
  showFlyTimer = 0.0f;
  try {
    RdmFlyPanel::ShowPanel();
  } catch (const ui::MissingPanelError&) {
    // Logged by the registry: a scene without the flying item simply has none.
  }
}

}  // namespace reward
