#pragma once
// The SDK's counters: cash totals per currency, active days, rewarded videos watched, the game's
// level and stage, and app starts. It keeps no state of its own: everything is in RdmStore, so
// any number of managers read the same values. The SDK object creates one when it is created
// (counting the start and asking the server for the time) and keeps it for the whole run.

#include "sdk/rdm/CanShowResult.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RdmNS {

class RdmAchievementManager {
 public:
  static constexpr std::string_view ACTIVE_DAY = "active_day";
  static constexpr std::string_view LAST_DATE = "last_date";
  static constexpr std::string_view CASH_AMOUNT = "cash_amount";
  static constexpr std::string_view RAND_CASH_AMOUNT = "rand_cash_amount";
  static constexpr std::string_view SHOW_AD_NUMBER = "show_ad_number";
  static constexpr std::string_view REVIEW_ID = "review_ids";
  static constexpr std::string_view CP_LEVEL = "cp_level";
  static constexpr std::string_view CP_TOLLGATE = "cp_tollgate";
  static constexpr std::string_view OPEN_TIMES = "open_times";
  static constexpr std::string_view kNoDate = "0000-00-00";

  static std::string GetCurrencyKey(std::string_view currency);
  static std::string GetRandCurrencyKey(std::string_view currency);

  RdmAchievementManager& AddCashWithType(CoinRuleType coinRuleType, std::string_view currency, float value);
  RdmAchievementManager& AddCash(const CanShowResult& result);
  // Lowers the total by `cash`; the random part by as much, but never below 0.
  RdmAchievementManager& SubCash(std::string_view currency, float cash);
  float GetCash(std::string_view currency) const;
  float GetRandCash(std::string_view currency) const;
  void ClearCash(std::string_view currency);

  void IncOpenTimes();
  int GetOpenTimes() const;
  void SetLevel(int level);
  int GetLevel() const;
  void SetTollgate(int tollgate);
  int GetTollgate() const;
  int GetActiveDay() const;
  void IncShowAdNumber();
  int GetShowAdNumber() const;
  RdmAchievementManager& SaveReviewID(std::string_view reviewID);

  std::vector<std::pair<std::string, std::string>> GetAllAchievement() const;
  void Save();

  // Answer of the server-time request: `timestamp` in Unix seconds. Counts a new active day
  // when the local date differs from the last one recorded (earlier dates count too), and then
  // flushes the store.
  void GetTimeSuccess(int64_t timestamp);
  void GetTimeFail(int64_t code, std::string_view errorMsg);
};

}  // namespace RdmNS
