/*
 * Parses the steps of a cash rule and picks the random range that fits the player's current
 * amount. The constructor keeps the usable steps in their configured order. GetNextValueLimit gets
 * the amount from the derived class, lets PickParam choose the step and returns that step's
 * bounds. The two rule classes at the end judge by different amounts, GetCash and GetRandCash.
 */
#include "sdk/rdm/CashRuleManager.h"

#include "engine/core/Log.h"
#include "sdk/rdm/RdmAchievementManager.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmNumbers.h"

#include <limits>

namespace RdmNS {
namespace {

// Parts 1 to 3 of "minAmount,randMin,randMax"; further parts are ignored.
bool ParseStep(const NullableText& text, CostTotalParam& step, std::string& error) {
  if (!text) {
    error = "the step text is null";
    return false;
  }
  std::vector<std::string_view> parts;
  std::string_view rest = *text;
  // Empty parts are kept: "5,,2" gives three parts, and the empty second one goes to the number
  // check below.
  while (true) {
    const size_t comma = rest.find(',');
    // For the last part `comma` is npos, and substr then takes all that remains.
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (parts.size() < 3) {
    error = "\"" + *text + "\" has " + std::to_string(parts.size()) + " parts, expected minAmount,randMin,randMax";
    return false;
  }
  float* targets[3] = {&step.minAmount, &step.randMin, &step.randMax};
  // A bad part can leave `step` partly filled, so the caller must use it only when the result is
  // true.
  for (size_t i = 0; i < 3; ++i) {
    std::optional<float> number = ParseInvariantFloat(parts[i]);
    if (!number) {
      error = "\"" + *text + "\" part " + std::to_string(i + 1) + " is not a number";
      return false;
    }
    *targets[i] = *number;
  }
  return true;
}

}  // namespace

std::string_view CashRuleManagerTypeName(CashRuleManagerType type) {
  switch (type) {
    case CashRuleManagerType::CostTotalCashRule: return "CostTotalCashRule";
    case CashRuleManagerType::RandCostTotalCashRule: return "RandCostTotalCashRule";
    case CashRuleManagerType::Unknow: return "Unknow";
  }
  return "Unknow";
}

BaseCostTotalCashRule::BaseCostTotalCashRule(std::string currency_, const CashRule& cashRule,
                                             const RdmAchievementManager& achievements)
    : currency(std::move(currency_)), _achievements(achievements) {
  // A step that cannot be parsed is skipped with a warning and the others are kept, so `param` may
  // be shorter than the rule or empty.
  for (const NullableText& text : cashRule.rules) {
    CostTotalParam step;
    std::string error;
    if (ParseStep(text, step, error)) {
      param.push_back(step);
    } else {
      engine::Log::Warning("parse the cash rule with exception:" + error);
    }
  }
}

std::string BaseCostTotalCashRule::ToString() const {
  std::string text = std::string(CashRuleManagerTypeName(GetCashRuleManagerType())) + " " + currency + " [";
  for (size_t i = 0; i < param.size(); ++i) {
    if (i) text += ",";
    text += FloatToInvariantString(param[i].minAmount) + ":" + FloatToInvariantString(param[i].randMin) + "-" +
            FloatToInvariantString(param[i].randMax);
  }
  return text + "]";
}

// Expects steps in ascending minAmount. With minimums 0, 10 and 50, an amount of 5 picks the first
// step and exactly 10 picks the second, since 10 > 10 is false but 50 > 10 is true. An amount
// below the first minimum still gets the first step.
CostTotalParam BaseCostTotalCashRule::PickParam(float nowValue) const {
  for (size_t i = 0; i + 1 < param.size(); ++i) {
    if (param[i + 1].minAmount > nowValue) return param[i];
  }
  // The last step's successor bound is the largest finite float, so a walk that gets here
  // picks the last step.
  return param.empty() ? CostTotalParam{} : param.back();
}

// With no usable steps the limits come from a default CostTotalParam; no error is reported.
ValueLimit BaseCostTotalCashRule::GetNextValueLimit() {
  const float now = GetJudgeValue();
  const CostTotalParam step = PickParam(now);
  RdmLogLine("pick " + std::string(CashRuleManagerTypeName(GetCashRuleManagerType())) + " params amount:" +
             FloatToInvariantString(step.minAmount) + "[" + FloatToInvariantString(step.randMin) + "," +
             FloatToInvariantString(step.randMax) + "]");
  return {GetCashRuleManagerType(), step.randMin, step.randMax};
}

float CostTotalCashRule::GetJudgeValue() const { return _achievements.GetCash(currency); }

float RandCostTotalCashRule::GetJudgeValue() const { return _achievements.GetRandCash(currency); }

}  // namespace RdmNS
