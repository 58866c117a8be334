#pragma once
// Marks a panel that exists once per currency; sits next to the panel's UIPanel.

#include "engine/core/Component.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ui {

class RdmReUsePanelMark : public engine::Component {
 public:
  CurrencyName currencyName = CurrencyName::PayPal;

  static void Register(engine::TypeBuilder<RdmReUsePanelMark>& t);
  std::string TypeName() const override { return "RdmReUsePanelMark"; }
};

}  // namespace ui
