/*
 * Decides whether a game event may show a reward, and for how much. The shared path asks the
 * gate's Judge, then the coin rule, and hands the outcome to Count, which updates the gate's
 * memory. The order matters, because the cool-down gate's Count uses the time its Judge stored.
 */
#include "sdk/rdm/EventPopManager.h"

#include "sdk/rdm/RdmNumbers.h"
#include "sdk/rdm/RdmRandom.h"
#include "sdk/rdm/RdmTime.h"

#include <algorithm>

namespace RdmNS {

BaseEventPopManager::BaseEventPopManager(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_)
    : popRule(std::move(popRule_)), coinRule(std::move(coinRule_)) {}

std::string BaseEventPopManager::GetEventName() const { return popRule.eventName.value_or(std::string()); }

CanShowResult BaseEventPopManager::CanShowAndCount(const std::string& currency, bool isFloat,
                                                   const ValueLimit& valueLimit) {
  CanShowResult result;
  // A blocked event never reaches the coin rule, so no value is drawn for it.
  if (std::optional<std::string> reason = Judge()) {
    result = CanShowResult::Fail(std::move(*reason));
  } else {
    const CoinRuleType type = coinRule->GetCoinRuleType();
    const float value = coinRule->GetValue(valueLimit);
    // Tested before halving and rounding down, so a success may carry 0.
    result = value > 0.0f ? AddPickCondition(currency, isFloat, type, value)
                          : CanShowResult::Fail("block by value " + FloatToInvariantString(value));
  }
  // Refused results are counted too; without that the interval gate would never count down and
  // would stay shut after its first shown result.
  Count(result);
  return result;
}

CanShowResult BaseEventPopManager::AddPickCondition(const std::string& currency, bool isFloat,
                                                    CoinRuleType coinRuleType, float value) const {
  if (popRule.pickCondition == PickCondition::doubleRule) value /= 2.0f;
  return CanShowResult::Success(currency, isFloat, popRule.pickCondition, coinRuleType, value);
}

EventWithRate::EventWithRate(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_, int32_t rate_)
    : BaseEventPopManager(std::move(popRule_), std::move(coinRule_)), rate(rate_) {}

std::optional<std::string> EventWithRate::Judge() {
  const int r = RdmRandom::Range(0, 100);
  // With rate 30, a draw of 29 passes and a draw of 30 blocks.
  if (r < rate) return std::nullopt;
  return "block by rate " + std::to_string(r) + " " + std::to_string(rate);
}

EventWithInterval::EventWithInterval(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_, int32_t interval_)
    : BaseEventPopManager(std::move(popRule_), std::move(coinRule_)), interval(interval_) {}

std::optional<std::string> EventWithInterval::Judge() {
  if (coolDown == 0) return std::nullopt;
  return "block by interval " + std::to_string(coolDown);
}

void EventWithInterval::Count(const CanShowResult& result) {
  if (result.canShow) {
    coolDown = interval;
  } else {
    // With interval 2, a shown result sets 2, the next two events are blocked (2 to 1 to 0) and
    // the third may pass. The floor of 0 matters when an open gate is refused by value: it stays
    // open.
    coolDown = std::max(coolDown - 1, 0);
  }
}

EventWithCoolDown::EventWithCoolDown(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_, int32_t interval_)
    : BaseEventPopManager(std::move(popRule_), std::move(coinRule_)), interval(interval_) {}

std::optional<std::string> EventWithCoolDown::Judge() {
  const int64_t now = ToTimestampSeconds(RdmClock::Now());
  _judgedAt = now;
  // The comparison is strict: with lastTs 1000 and interval 60, second 1060 is still blocked and
  // 1061 passes.
  if (lastTs + interval < now) return std::nullopt;
  return "block by time " + std::to_string(lastTs) + " " + std::to_string(interval) + " " + std::to_string(now);
}

void EventWithCoolDown::Count(const CanShowResult& result) {
  // The time the gate was judged at, so a clock tick between the two cannot shift the gate.
  if (result.canShow) lastTs = _judgedAt;
}

}  // namespace RdmNS
