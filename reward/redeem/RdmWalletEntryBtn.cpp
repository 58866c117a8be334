/*
 * Wires the Button on the same object to the wallet panel of one currency. Awake adds the
 * listener, a tap runs OnClick, and OnClick passes currencyName to the static ShowWallet, which
 * other code can call without an entry button.
 */
#include "reward/redeem/RdmWalletEntryBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "reward/redeem/RdmWalletDetailPanel.h"
#include "ui/RdmReusePanelManager.h"

namespace reward {

void RdmWalletEntryBtn::Register(engine::TypeBuilder<RdmWalletEntryBtn>& t) {
  t.Field("currencyName", &RdmWalletEntryBtn::currencyName);
  t.Method("OnClick", &RdmWalletEntryBtn::OnClick);
}

void RdmWalletEntryBtn::Awake() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error(Name() + ": RdmWalletEntryBtn needs a Button on the same object");
    return;
  }
  // The listener captures a handle, not `this`, so a tap that arrives after the component is gone
  // does nothing.
  engine::Handle<RdmWalletEntryBtn> self(this);
  button->onClick.AddListener([self] {
    if (RdmWalletEntryBtn* entry = self.Get()) entry->OnClick();
  });
}

void RdmWalletEntryBtn::OnClick() {
  ShowWallet(currencyName);
}

bool RdmWalletEntryBtn::ShowWallet(ui::CurrencyName currency) {
  try {
    ui::RdmReusePanelManager::GetPanel<RdmWalletDetailPanel>(currency).Show();
    return true;
  } catch (const ui::MissingPanelError&) {
    return false;  // logged by the manager
  }
}

}  // namespace reward
