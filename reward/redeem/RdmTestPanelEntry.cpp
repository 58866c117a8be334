/*
 * Flips a referenced panel between shown and hidden, and in builds that define NDEBUG switches its
 * own object off on waking, so the button cannot be pressed there.
 */
#include "reward/redeem/RdmTestPanelEntry.h"

#include "engine/scene/TypeBuilder.h"

namespace reward {

void RdmTestPanelEntry::Register(engine::TypeBuilder<RdmTestPanelEntry>& t) {
  t.Field("panel", &RdmTestPanelEntry::panel);
  t.Method("Toggle", &RdmTestPanelEntry::Toggle);
}

bool RdmTestPanelEntry::Available() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void RdmTestPanelEntry::Awake() {
  if (!Available()) GetGameObject().SetActive(false);
}

void RdmTestPanelEntry::Toggle() {
  if (engine::GameObject* go = panel.Get()) go->SetActive(!go->ActiveSelf());
}

}  // namespace reward
