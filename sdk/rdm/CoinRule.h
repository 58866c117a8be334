#pragma once
// Coin rules: turn the amount range of the cash rule into the value of one reward.

#include "sdk/rdm/CanShowResult.h"

namespace RdmNS {

class CoinRule {
 public:
  virtual ~CoinRule() = default;
  virtual float GetValue(const ValueLimit& valueLimit) = 0;
  virtual CoinRuleType GetCoinRuleType() const = 0;
};

// A uniform random value in [minLimit, maxLimit].
class RandCoinRule : public CoinRule {
 public:
  float GetValue(const ValueLimit& valueLimit) override;
  CoinRuleType GetCoinRuleType() const override { return CoinRuleType::Rand; }
};

// Always `fixedValue`, but under a "cost_total" cash rule only while it stays below the step's
// maximum (otherwise -1, which refuses the reward); -1 without a known cash rule.
class FixedCoinRule : public CoinRule {
 public:
  explicit FixedCoinRule(float fixedValue_) : fixedValue(fixedValue_) {}
  float GetValue(const ValueLimit& valueLimit) override;
  CoinRuleType GetCoinRuleType() const override { return CoinRuleType::Fixed; }

  float fixedValue;
};

}  // namespace RdmNS
