#pragma once
// Pop-up gates: each governs one game event of one currency, by chance (rate), by a count of
// events (interval) or by time (cool-down), and asks its coin rule for the value. Gate state is
// kept in memory only and starts fresh whenever the rules are built (once per app start).

#include "sdk/rdm/CanShowResult.h"
#include "sdk/rdm/CoinRule.h"
#include "sdk/rdm/RdmConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace RdmNS {

class EventPopManager {
 public:
  virtual ~EventPopManager() = default;
  virtual std::string GetEventName() const = 0;
  virtual CanShowResult CanShowAndCount(const std::string& currency, bool isFloat, const ValueLimit& valueLimit) = 0;
};

class BaseEventPopManager : public EventPopManager {
 public:
  BaseEventPopManager(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_);

  std::string GetEventName() const override;
  CanShowResult CanShowAndCount(const std::string& currency, bool isFloat, const ValueLimit& valueLimit) override;
  // A block reason, or no value when the gate lets the event through.
  virtual std::optional<std::string> Judge() = 0;
  virtual void Count(const CanShowResult& result) = 0;

  // A shown result with the pop rule's pick condition; a doubled reward offers half the value.
  CanShowResult AddPickCondition(const std::string& currency, bool isFloat, CoinRuleType coinRuleType, float value) const;

  PopRule popRule;
  std::unique_ptr<CoinRule> coinRule;
};

// Passes `rate` percent of the calls.
class EventWithRate : public BaseEventPopManager {
 public:
  EventWithRate(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_, int32_t rate_);
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult&) override {}

  int32_t rate;
};

// After a shown result, skips the next `interval` events.
class EventWithInterval : public BaseEventPopManager {
 public:
  EventWithInterval(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_, int32_t interval_);
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult& result) override;

  int32_t interval;
  int32_t coolDown = 0;
};

// After a shown result, blocks until more than `interval` seconds have passed (RdmClock).
class EventWithCoolDown : public BaseEventPopManager {
 public:
  EventWithCoolDown(PopRule popRule_, std::unique_ptr<CoinRule> coinRule_, int32_t interval_);
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult& result) override;

  int32_t interval;
  int64_t lastTs = 0;

 private:
  int64_t _judgedAt = 0;
};

}  // namespace RdmNS
