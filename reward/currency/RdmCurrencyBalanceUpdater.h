#pragma once
// A balance label: shows preStr + the displayed balance + postStr of its currency at creation
// and follows every later change of it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace reward {

class RdmCurrencyBalanceUpdater : public engine::Component {
 public:
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  std::string preStr = "$ ";
  std::string postStr;

  static void Register(engine::TypeBuilder<RdmCurrencyBalanceUpdater>& t);
  std::string TypeName() const override { return "RdmCurrencyBalanceUpdater"; }
  void Awake() override;

 private:
  engine::Handle<engine::Text> _text;
};

}  // namespace reward
