/*
 * Keeps a seven-day sign-in chain in the preference store and works out which slot belongs to
 * today. The owner passes a date, usually from DateOfTimeAnswer, to SetToday, then calls
 * UpdateDailyState, which fixes _todayIndex, and after that RecordSignIn, which writes to that
 * index. Dates are compared as text, so both sides need the same zero-padded form.
 */
#include "reward/daily/SignInWeek.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskDateTime.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmTime.h"

namespace Tarn {
namespace {

// Answers past this are not a clock (year 3000 in milliseconds).
constexpr int64_t kLatestTimestampMs = 32503680000000LL;

struct Date {
  int year = 0, month = 0, day = 0;
};

// %n stores how many characters were read without adding to the count of 3, so "2024-03-02x" reads
// 10 of 11 characters and is refused. The day is checked against its month, leap years included.
std::optional<Date> ParseDate(const std::string& text) {
  Date d;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%n", &d.year, &d.month, &d.day, &consumed) != 3 ||
      consumed != static_cast<int>(text.size()))
    return std::nullopt;
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > reward::DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string Pad2(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

SignInWeek::SignInWeek(std::string lastSignDayKey, std::string dayKeyPrefix, std::string logName)
    : _lastSignDayKey(std::move(lastSignDayKey)),
      _dayKeyPrefix(std::move(dayKeyPrefix)),
      _logName(std::move(logName)) {}

void SignInWeek::SetToday(const std::string& today) {
  _today = today;
  _yesterday = YesterdayOf(_today);
}

std::string SignInWeek::LastSignDay() const {
  const std::string stored = engine::Prefs::Shared().GetString(_lastSignDayKey, "");
  if (stored.empty() || ParseDate(stored)) return stored;
  if (!_loggedBadRecord) {
    _loggedBadRecord = true;
    engine::Log::Warning(_logName + ": \"" + _lastSignDayKey + "\" holds \"" + stored +
                         "\", not a date; read as never signed");
  }
  return "";
}

bool SignInWeek::SlotSigned(int slot) const {
  const int v = engine::Prefs::Shared().GetInt(DayKey(slot), 0);
  // The result is v == 1 on both paths; the flag only decides whether a warning is written.
  if ((v == 0 || v == 1) || _loggedBadRecord) return v == 1;
  _loggedBadRecord = true;
  engine::Log::Warning(_logName + ": \"" + DayKey(slot) + "\" holds " + std::to_string(v) +
                       "; read as unclaimed");
  return false;
}

bool SignInWeek::CanSignIn() const {
  return !_today.empty() && _today != LastSignDay();
}

// Leaves the last sign-in date as it is; only RecordSignIn changes that.
void SignInWeek::Init7Day(const std::string& dayKeyPrefix) {
  engine::Prefs& prefs = engine::Prefs::Shared();
  for (int i = 0; i < 7; ++i) prefs.SetInt(dayKeyPrefix + std::to_string(i), 0);
  prefs.Save();
  if (reward::RdmTaskManager* tasks = reward::RdmTaskManager::Instance.Get())
    tasks->ClearTaskCount(reward::RdmTaskType::ActiveDay);
}

// The first unsigned slot is today's, unless today is already signed; then it is the one before.
// With slots 0 to 2 signed, the result is 3 before today's claim and 2 after it. With all seven
// signed, a new day clears the week and starts at 0.
int SignInWeek::GetThisDayIndex() {
  for (int i = 0; i < 7; ++i) {
    if (SlotSigned(i)) continue;
    if (_today == LastSignDay()) return i == 0 ? 0 : i - 1;
    return i;
  }
  if (CanSignIn()) Init7Day();
  return 0;
}

// The clearing has to come before GetThisDayIndex, or the index would follow the old slots. With
// today 2024-03-02, a last sign-in of 2024-03-01 keeps the week, while 2024-02-29 or no record
// clears it.
bool SignInWeek::UpdateDailyState(std::array<DailyClass, 7>& slots, bool claimableWithoutDate) {
  // Only a known date can break the chain.
  if (CanSignIn() && LastSignDay() != _yesterday) Init7Day();
  _todayIndex = GetThisDayIndex();
  const bool todayOpen = CanSignIn() || (claimableWithoutDate && _today.empty());
  bool claimable = false;
  for (int i = 0; i < 7; ++i) {
    DailyClass& slot = slots[static_cast<size_t>(i)];
    slot.index = i;
    slot.state = SlotSigned(i) ? DailyRewardState::Got : DailyRewardState::Lock;
    if (slot.state == DailyRewardState::Lock && i == _todayIndex && todayOpen) {
      slot.state = DailyRewardState::ToGet;
      claimable = true;
    }
  }
  return !claimable;
}

// Does not check CanSignIn itself, and trusts _todayIndex from the last UpdateDailyState, so that
// call must follow SetToday and come before this one.
void SignInWeek::RecordSignIn() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(DayKey(_todayIndex), 1);
  prefs.SetString(_lastSignDayKey, _today);
  prefs.Save();
}

// 2024-03-01 gives 2024-02-29, and 2024-01-01 gives 2023-12-31.
std::string SignInWeek::YesterdayOf(const std::string& date) {
  std::optional<Date> d = ParseDate(date);
  if (!d) return "";
  int year = d->year, month = d->month, day = d->day;
  if (day > 1) {
    --day;
  } else if (month == 1) {
    --year;
    month = 12;
    day = 31;
  } else {
    --month;
    day = reward::DaysInMonth(year, month);
  }
  return std::to_string(year) + "-" + Pad2(month) + "-" + Pad2(day);
}

std::optional<std::string> SignInWeek::DateOfTimeAnswer(const std::string& body) {
  // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object
  // test below.
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  auto it = answer.find("timestamp");
  // The integer test must come first, because get throws on a value that is not a number.
  if (it == answer.end() || !it->is_number_integer() || it->get<int64_t>() < 0 ||
      it->get<int64_t>() > kLatestTimestampMs)
    return std::nullopt;
  // 1709337600000 ms becomes 1709337600 s, midnight UTC of 2024-03-02, which is still 2024-03-01
  // on a device west of UTC.
  const int64_t seconds = it->get<int64_t>() / 1000;
  return RdmNS::LocalDateText(RdmNS::RdmBase::FromTimestamp(seconds));
}

}  // namespace Tarn
