#pragma once
// The reward currencies. The member name is also the currency text the reward-rules SDK
// speaks. Panels that exist once per currency are keyed by it (RdmReusePanelManager).

#include <string_view>

namespace ui {

enum class CurrencyName { PayPal = 0, Amazon = 1, iPhone12 = 2 };

constexpr std::string_view CurrencyNameText(CurrencyName c) {
  switch (c) {
    case CurrencyName::PayPal: return "PayPal";
    case CurrencyName::Amazon: return "Amazon";
    case CurrencyName::iPhone12: return "iPhone12";
  }
  return "PayPal";
}

}  // namespace ui
