/*
 * Computes one reward value from the range it is handed; -1 stands for a refusal.
 */
#include "sdk/rdm/CoinRule.h"

#include "sdk/rdm/RdmRandom.h"

namespace RdmNS {

float RandCoinRule::GetValue(const ValueLimit& valueLimit) {
  return RdmRandom::Range(valueLimit.minLimit, valueLimit.maxLimit);
}

float FixedCoinRule::GetValue(const ValueLimit& valueLimit) {
  switch (valueLimit.cashRuleManagerType) {
    case CashRuleManagerType::RandCostTotalCashRule: return fixedValue;
    // The maximum itself is refused: 5 against a maximum of 5 gives -1.
    case CashRuleManagerType::CostTotalCashRule: return fixedValue < valueLimit.maxLimit ? fixedValue : -1.0f;
    case CashRuleManagerType::Unknow: return -1.0f;
  }
  return -1.0f;
}

}  // namespace RdmNS
