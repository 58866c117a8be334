/*
 * Builds the two kinds of reward decision: Success carries a currency and an amount, while Fail
 * carries only a reason and leaves canShow at false.
 */
#include "sdk/rdm/CanShowResult.h"

#include <cmath>

namespace RdmNS {

CanShowResult::CanShowResult(std::string reason_) : reason(std::move(reason_)) {}

// std::floor rounds towards minus infinity: without isFloat, 7.9 becomes 7 and -0.5 becomes -1.
CanShowResult::CanShowResult(std::string currency_, bool isFloat_, PickCondition pickCondition_,
                             CoinRuleType coinRuleType_, float value_)
    : currency(std::move(currency_)),
      isFloat(isFloat_),
      canShow(true),
      pickCondition(pickCondition_),
      coinRuleType(coinRuleType_),
      value(isFloat_ ? value_ : std::floor(value_)) {}

CanShowResult CanShowResult::Success(std::string currency, bool isFloat, PickCondition pickCondition,
                                     CoinRuleType coinRuleType, float value) {
  return CanShowResult(std::move(currency), isFloat, pickCondition, coinRuleType, value);
}

CanShowResult CanShowResult::Fail(std::string reason) { return CanShowResult(std::move(reason)); }

}  // namespace RdmNS
