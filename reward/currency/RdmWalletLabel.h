#pragma once
// The HUD's wallet label for one currency: shown only while the reward mode is open, and the
// place that currency's collected coins fly to. Sits on an object that stays active (the HUD),
// since the label itself starts hidden.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmWalletLabel : public engine::Component {
 public:
  engine::Handle<engine::GameObject> label;
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;

  static void Register(engine::TypeBuilder<RdmWalletLabel>& t);
  std::string TypeName() const override { return "RdmWalletLabel"; }

  // Shows or hides the label for the mode as it is now, and aims the currency's fly at it.
  void Refresh();

 private:
  void Start() override;
};

}  // namespace reward
