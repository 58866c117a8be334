/*
 * Keeps the player's counters by reading and writing named entries of RdmStore. Each currency has
 * two entries, the whole total and the part from random rewards, and cash changes touch both where
 * needed. The changing calls leave flushing to the caller through Save, except the server-time
 * answer, which flushes itself once a new day is recorded.
 */
#include "sdk/rdm/RdmAchievementManager.h"

#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmStore.h"
#include "sdk/rdm/RdmTime.h"

#include <algorithm>

namespace RdmNS {

// Currency "USD" gives "cash_amount_USD"; the random part lives under "rand_cash_amount_USD".
// Changing either form would orphan the amounts already stored.
std::string RdmAchievementManager::GetCurrencyKey(std::string_view currency) {
  return std::string(CASH_AMOUNT) + "_" + std::string(currency);
}

std::string RdmAchievementManager::GetRandCurrencyKey(std::string_view currency) {
  return std::string(RAND_CASH_AMOUNT) + "_" + std::string(currency);
}

RdmAchievementManager& RdmAchievementManager::AddCashWithType(CoinRuleType coinRuleType, std::string_view currency,
                                                              float value) {
  RdmStore::AddFloat(GetCurrencyKey(currency), value);
  // Random rewards are added to both entries, since the random part is a share of the total and
  // not a separate purse.
  if (coinRuleType == CoinRuleType::Rand) RdmStore::AddFloat(GetRandCurrencyKey(currency), value);
  return *this;
}

RdmAchievementManager& RdmAchievementManager::AddCash(const CanShowResult& result) {
  // A result without a currency is booked under the empty name, that is, the key "cash_amount_".
  return AddCashWithType(result.coinRuleType, result.currency.value_or(std::string()), result.value);
}

RdmAchievementManager& RdmAchievementManager::SubCash(std::string_view currency, float cash) {
  RdmStore::AddFloat(GetCurrencyKey(currency), -cash);
  // Only the random part is clamped: with a total of 10 and a random part of 3, taking 5 leaves 5
  // and 0.
  RdmStore::SetFloat(GetRandCurrencyKey(currency), std::max(GetRandCash(currency) - cash, 0.0f));
  return *this;
}

float RdmAchievementManager::GetCash(std::string_view currency) const {
  return RdmStore::GetFloat(GetCurrencyKey(currency), 0.0f);
}

float RdmAchievementManager::GetRandCash(std::string_view currency) const {
  return RdmStore::GetFloat(GetRandCurrencyKey(currency), 0.0f);
}

void RdmAchievementManager::ClearCash(std::string_view currency) {
  RdmStore::SetFloat(GetCurrencyKey(currency), 0.0f);
  RdmStore::SetFloat(GetRandCurrencyKey(currency), 0.0f);
}

void RdmAchievementManager::IncOpenTimes() { RdmStore::AddInt(OPEN_TIMES, 1); }
int RdmAchievementManager::GetOpenTimes() const { return RdmStore::GetInt(OPEN_TIMES, 0); }
void RdmAchievementManager::SetLevel(int level) { RdmStore::SetInt(CP_LEVEL, level); }
int RdmAchievementManager::GetLevel() const { return RdmStore::GetInt(CP_LEVEL, 0); }
void RdmAchievementManager::SetTollgate(int tollgate) { RdmStore::SetInt(CP_TOLLGATE, tollgate); }
int RdmAchievementManager::GetTollgate() const { return RdmStore::GetInt(CP_TOLLGATE, 0); }
int RdmAchievementManager::GetActiveDay() const { return RdmStore::GetInt(ACTIVE_DAY, 0); }
void RdmAchievementManager::IncShowAdNumber() { RdmStore::AddInt(SHOW_AD_NUMBER, 1); }
int RdmAchievementManager::GetShowAdNumber() const { return RdmStore::GetInt(SHOW_AD_NUMBER, 0); }

RdmAchievementManager& RdmAchievementManager::SaveReviewID(std::string_view reviewID) {
  // Each id is appended after a comma, so saving "a" and then "b" into an empty entry gives
  // ",a,b".
  RdmStore::SetString(REVIEW_ID, RdmStore::GetString(REVIEW_ID, "") + "," + std::string(reviewID));
  return *this;
}

std::vector<std::pair<std::string, std::string>> RdmAchievementManager::GetAllAchievement() const {
  return RdmStore::GetAll();
}

void RdmAchievementManager::Save() { RdmStore::Save(); }

void RdmAchievementManager::GetTimeSuccess(int64_t timestamp) {
  const std::string date = LocalDateText(FromTimestampSeconds(timestamp));
  RdmLogLine("call timestamp succes and get " + date);
  // Zero means no day was ever counted, so the first answer starts at 1 without looking at the
  // stored date.
  if (GetActiveDay() == 0) {
    RdmStore::SetInt(ACTIVE_DAY, 1);
  } else {
    // A repeated answer on the same date changes nothing and skips the flush. The fallback kNoDate
    // equals no calendar date, so a missing entry counts as a new day.
    if (RdmStore::GetString(LAST_DATE, kNoDate) == date) return;
    RdmLogLine("date has updated and reset some achieve");
    RdmStore::AddInt(ACTIVE_DAY, 1);
  }
  // The date is stored together with the count; otherwise the next answer on this day would count
  // it again.
  RdmStore::SetString(LAST_DATE, date);
  RdmStore::Save();
}

// A failed request leaves the day count and the stored date as they were.
void RdmAchievementManager::GetTimeFail(int64_t code, std::string_view errorMsg) {
  RdmLogLine("cal timestamp error " + std::to_string(code) + " " + std::string(errorMsg));
}

}  // namespace RdmNS
