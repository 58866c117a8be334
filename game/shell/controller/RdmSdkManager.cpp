#include "game/shell/controller/RdmSdkManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/controller/LoadingPanel.h"

namespace game {

const char* RdmEventNameText(RdmEventName name) {
  switch (name) {
    case RdmEventName::FreePP: return "FreePP";
    case RdmEventName::PassPP: return "PassPP";
    case RdmEventName::PassAM: return "PassAM";
  }
  return "?";
}

void RdmSdkManager::Register(engine::TypeBuilder<RdmSdkManager>&) {}

void RdmSdkManager::Awake() { LoadingPanel::ShowPanel({}); }

bool RdmSdkManager::IsFxOpen() { return false; }

bool RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName, RdmEventName, std::function<void()>) {
  return false;
}

}  // namespace game
