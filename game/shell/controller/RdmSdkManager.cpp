/*
 * Forwards the reward-mode questions to one process-wide bridge, or answers them with false while
 * none is installed. SetBridge replaces the whole bridge, and its two functions are checked
 * separately, so a partly filled one works for the part it has.
 */
#include "game/shell/controller/RdmSdkManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/controller/LoadingPanel.h"

namespace game {

// These texts identify the event to the bridge, so they must stay as the bridge expects them. A
// value outside the enum gives "?".
const char* RdmEventNameText(RdmEventName name) {
  switch (name) {
    case RdmEventName::FreePP: return "FreePP";
    case RdmEventName::PassPP: return "PassPP";
    case RdmEventName::PassAM: return "PassAM";
    case RdmEventName::BoxPP1: return "BoxPP1";
    case RdmEventName::BoxPP2: return "BoxPP2";
    case RdmEventName::BoxPP3: return "BoxPP3";
    case RdmEventName::BoxPP4: return "BoxPP4";
    case RdmEventName::BoxPP5: return "BoxPP5";
    case RdmEventName::BoxPP6: return "BoxPP6";
    case RdmEventName::BoxAM1: return "BoxAM1";
    case RdmEventName::BoxAM2: return "BoxAM2";
  }
  return "?";
}

void RdmSdkManager::Register(engine::TypeBuilder<RdmSdkManager>&) {}

void RdmSdkManager::Awake() { LoadingPanel::ShowPanel({}); }

namespace {
// A function-local static is built on first use, so SetBridge works however early it is called.
RdmSdkManager::Bridge& InstalledBridge() {
  static RdmSdkManager::Bridge bridge;
  return bridge;
}
}  // namespace

void RdmSdkManager::SetBridge(Bridge bridge) { InstalledBridge() = std::move(bridge); }

bool RdmSdkManager::IsFxOpen() {
  const auto& bridge = InstalledBridge();
  return bridge.isFxOpen && bridge.isFxOpen();
}

bool RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName currency, RdmEventName eventName,
                                         std::function<void()> onRewardPanelHide) {
  const auto& bridge = InstalledBridge();
  if (!bridge.tryToShowRewardPanel) return false;
  return bridge.tryToShowRewardPanel(currency, RdmEventNameText(eventName), std::move(onRewardPanelHide));
}

}  // namespace game
