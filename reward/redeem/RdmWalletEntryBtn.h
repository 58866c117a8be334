#pragma once
// A balance button of the main screen: a tap shows its currency's wallet with no arguments.
// Sits next to a Button.

#include "engine/core/Component.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmWalletEntryBtn : public engine::Component {
 public:
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;

  void OnClick();
  // The wallet of `currency`, shown with no arguments; false when the scene has none.
  static bool ShowWallet(ui::CurrencyName currency);

  static void Register(engine::TypeBuilder<RdmWalletEntryBtn>& t);
  std::string TypeName() const override { return "RdmWalletEntryBtn"; }

 private:
  void Awake() override;
};

}  // namespace reward
