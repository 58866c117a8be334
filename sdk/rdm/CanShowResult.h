#pragma once
// One reward decision for a currency and a game event, as the SDK hands it to the game.

#include "sdk/rdm/RdmConfig.h"

#include <cstdint>
#include <string>

namespace RdmNS {

enum class CoinRuleType : int32_t { Rand = 0, Fixed = 1, Unknow = 2 };
enum class CashRuleManagerType : int32_t { Unknow = 0, CostTotalCashRule = 1, RandCostTotalCashRule = 2 };

struct ValueLimit {
  CashRuleManagerType cashRuleManagerType = CashRuleManagerType::Unknow;
  float minLimit = 0.0f;
  float maxLimit = 0.0f;
};

struct CanShowResult {
  NullableText currency;  // no value on a refusal
  bool isFloat = false;
  bool canShow = false;
  std::string reason;  // empty on success
  PickCondition pickCondition = PickCondition::direct;
  CoinRuleType coinRuleType = CoinRuleType::Unknow;
  float value = 0.0f;

  CanShowResult() = default;
  explicit CanShowResult(std::string reason_);
  // A shown result; `value` is rounded down to a whole number unless `isFloat`.
  CanShowResult(std::string currency_, bool isFloat_, PickCondition pickCondition_, CoinRuleType coinRuleType_,
                float value_);

  static CanShowResult Success(std::string currency, bool isFloat, PickCondition pickCondition,
                               CoinRuleType coinRuleType, float value);
  static CanShowResult Fail(std::string reason);
};

}  // namespace RdmNS
