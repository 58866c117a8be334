#pragma once
// Cash rules: from how much the player has already collected, pick the amount range a reward may
// take. Steps are "minAmount,randMin,randMax" texts of the configuration, expected in ascending
// minAmount; they are neither sorted nor checked.

#include "sdk/rdm/CanShowResult.h"

#include <string>
#include <vector>

namespace RdmNS {

class RdmAchievementManager;

struct CostTotalParam {
  float minAmount = 0.0f;
  float randMin = 0.0f;
  float randMax = 0.0f;
};

class CashRuleManager {
 public:
  virtual ~CashRuleManager() = default;
  virtual ValueLimit GetNextValueLimit() = 0;
};

class BaseCostTotalCashRule : public CashRuleManager {
 public:
  // Reads the steps from `cashRule.rules`; unusable texts are skipped and logged. The counters
  // must outlive the rule (both belong to the SDK object).
  BaseCostTotalCashRule(std::string currency, const CashRule& cashRule, const RdmAchievementManager& achievements);

  virtual std::string ToString() const;
  ValueLimit GetNextValueLimit() override;
  virtual CashRuleManagerType GetCashRuleManagerType() const = 0;
  virtual float GetJudgeValue() const = 0;

  // The step whose range applies at the collected total `nowValue`: the last one whose
  // successor's minAmount is still above `nowValue` (the first step also covers totals below
  // its own minAmount). Requires at least one step.
  CostTotalParam PickParam(float nowValue) const;

  std::string currency;
  std::vector<CostTotalParam> param;

 protected:
  const RdmAchievementManager& _achievements;
};

// Judges by the currency's whole cash total.
class CostTotalCashRule : public BaseCostTotalCashRule {
 public:
  using BaseCostTotalCashRule::BaseCostTotalCashRule;
  CashRuleManagerType GetCashRuleManagerType() const override { return CashRuleManagerType::CostTotalCashRule; }
  float GetJudgeValue() const override;
};

// Judges by the part of the total that came from random rewards.
class RandCostTotalCashRule : public BaseCostTotalCashRule {
 public:
  using BaseCostTotalCashRule::BaseCostTotalCashRule;
  CashRuleManagerType GetCashRuleManagerType() const override {
    return CashRuleManagerType::RandCostTotalCashRule;
  }
  float GetJudgeValue() const override;
};

std::string_view CashRuleManagerTypeName(CashRuleManagerType type);

}  // namespace RdmNS
