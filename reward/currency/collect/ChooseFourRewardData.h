#pragma once
// One choose-four slot: the currency and the event its decision is asked for.

#include "reward/currency/RdmEventName.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class RecordBuilder;
}

namespace reward {

struct ChooseFourRewardData {
  ui::CurrencyName currencyName = ui::CurrencyName::PayPal;
  RdmEventName eventName = RdmEventName::FreePP;

  static void Register(engine::RecordBuilder<ChooseFourRewardData>& r);
};

}  // namespace reward
