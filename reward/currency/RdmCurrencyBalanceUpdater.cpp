/*
 * Binds a Text on the same object to one currency's displayed balance. Awake does all the work: it
 * registers a listener that rebuilds the whole string on every notification.
 */
#include "reward/currency/RdmCurrencyBalanceUpdater.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "reward/currency/CurrencyManager.h"

namespace reward {

void RdmCurrencyBalanceUpdater::Register(engine::TypeBuilder<RdmCurrencyBalanceUpdater>& t) {
  t.Field("currencyName", &RdmCurrencyBalanceUpdater::currencyName)
      .Field("preStr", &RdmCurrencyBalanceUpdater::preStr)
      .Field("postStr", &RdmCurrencyBalanceUpdater::postStr);
}

void RdmCurrencyBalanceUpdater::Awake() {
  _text = GetComponent<engine::Text>();
  if (!_text) {
    // No listener is registered in this case, so the component stays idle.
    engine::Log::Error(Name() + ": RdmCurrencyBalanceUpdater needs a Text on the same object");
    return;
  }
  // The label lives for the run, but the handle keeps a late notification harmless.
  engine::Handle<engine::Text> label = _text;
  // Copied into the listener, which can outlive this component. Changing preStr or postStr after
  // Awake therefore has no effect on the label.
  std::string pre = preStr, post = postStr;
  // The listener runs once during this call, so the label is filled at once: with the prefix "$ "
  // and a balance of 12.5 it reads "$ 12.50" where the decimal separator is a point.
  CurrencyManager::OnCoinChanged(
      [label, pre, post](float value) {
        if (engine::Text* text = label.Get()) text->text = pre + CurrencyManager::CovertToDisplayString(value) + post;
      },
      currencyName);
}

}  // namespace reward
