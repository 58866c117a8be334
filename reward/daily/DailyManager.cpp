#include "reward/daily/DailyManager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskDateTime.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"

namespace Tarn {
namespace {

// Answers past this are not a clock (year 3000 in milliseconds).
constexpr int64_t kLatestTimestampMs = 32503680000000LL;

std::string DayKey(int slot) {
  return std::string(DailyManager::DayKeyPrefix) + std::to_string(slot);
}

struct Date {
  int year = 0, month = 0, day = 0;
};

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

std::function<void(DailyManager&)>& DailyManager::PanelOpener() {
  static std::function<void(DailyManager&)> opener;
  return opener;
}

void DailyManager::Register(engine::TypeBuilder<DailyManager>& t) {
  t.Method("ShowDailyReward", &DailyManager::ShowDailyReward).Method("SignIn", &DailyManager::SignIn);
}

void DailyManager::Awake() {
  _today.clear();
  CallWorldTime(this);
  for (int i = 0; i < 7; ++i) dailyClass[static_cast<size_t>(i)] = DailyClass{i, DailyRewardState::Lock};
  engine::Handle<DailyManager> self(this);
  reward::RdmSdkManager::OnRdmOpen([self] {
    if (DailyManager* manager = self.Get()) manager->ShowDailyReward();
  });
}

void DailyManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) ShowDailyReward();
}

void DailyManager::Update() {
  if (!_canCheckSign || _today.empty()) return;
  _canCheckSign = false;
  if (UpdateDailyState()) return;
  if (PanelOpener())
    PanelOpener()(*this);
  else
    engine::Log::Info("DailyManager: daily reward panel not available");
  if (_retry) GetEngine().Timers().Cancel(_retry);
  _retry = {};
}

void DailyManager::ShowDailyReward() {
  if (!reward::RdmSdkManager::IsFxOpen()) return;
  engine::Prefs& prefs = engine::Prefs::Shared();
  const int n = prefs.GetInt(TryToShowDailyTimesKey, 0);
  if (n >= 1) _canCheckSign = true;
  prefs.SetInt(TryToShowDailyTimesKey, n < 0 ? 1 : n + 1);
  prefs.Save();
}

std::string DailyManager::LastSignDay() const {
  const std::string stored = engine::Prefs::Shared().GetString(LastSignDayKey, "");
  if (stored.empty() || ParseDate(stored)) return stored;
  if (!_loggedBadRecord) {
    _loggedBadRecord = true;
    engine::Log::Warning("DailyManager: \"LastSignDay\" holds \"" + stored +
                         "\", not a date; read as never signed");
  }
  return "";
}

bool DailyManager::SlotClaimed(int slot) const {
  const int v = engine::Prefs::Shared().GetInt(DayKey(slot), 0);
  if ((v == 0 || v == 1) || _loggedBadRecord) return v == 1;
  _loggedBadRecord = true;
  engine::Log::Warning("DailyManager: \"" + DayKey(slot) + "\" holds " + std::to_string(v) +
                       "; read as unclaimed");
  return false;
}

bool DailyManager::CanSignIn() const {
  return !_today.empty() && _today != LastSignDay();
}

void DailyManager::Init7Day() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  for (int i = 0; i < 7; ++i) prefs.SetInt(DayKey(i), 0);
  prefs.Save();
  if (reward::RdmTaskManager* tasks = reward::RdmTaskManager::Instance.Get())
    tasks->ClearTaskCount(reward::RdmTaskType::ActiveDay);
}

int DailyManager::GetThisDayIndex() {
  for (int i = 0; i < 7; ++i) {
    if (SlotClaimed(i)) continue;
    if (_today == LastSignDay()) return i == 0 ? 0 : i - 1;
    return i;
  }
  if (CanSignIn()) Init7Day();
  return 0;
}

bool DailyManager::UpdateDailyState() {
  if (CanSignIn() && LastSignDay() != _yesterday) Init7Day();
  _todayIndex = GetThisDayIndex();
  bool claimable = false;
  for (int i = 0; i < 7; ++i) {
    DailyClass& slot = dailyClass[static_cast<size_t>(i)];
    slot.index = i;
    slot.state = SlotClaimed(i) ? DailyRewardState::Got : DailyRewardState::Lock;
    // Only a known date makes a slot claimable.
    if (slot.state == DailyRewardState::Lock && i == _todayIndex && CanSignIn()) {
      slot.state = DailyRewardState::ToGet;
      claimable = true;
    }
  }
  return !claimable;
}

void DailyManager::SignIn() {
  // One claim per day: a second tap, or a tap before the date is known, pays nothing.
  if (!CanSignIn()) return;
  UpdateDailyState();
  reward::RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, reward::RdmEventName::SignPP,
                                              nullptr);
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(DayKey(_todayIndex), 1);
  prefs.SetString(LastSignDayKey, _today);
  prefs.Save();
  UpdateDailyState();
  if (reward::RdmTaskManager* tasks = reward::RdmTaskManager::Instance.Get())
    tasks->AddTaskCount(reward::RdmTaskType::ActiveDay, 1);
}

std::string DailyManager::GetYesterday() const {
  return YesterdayOf(_today);
}

std::string DailyManager::YesterdayOf(const std::string& date) {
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

void DailyManager::GetNowTime() {
  _retry = {};
  CallWorldTime(this);
}

void DailyManager::CallWorldTime(engine::Component* owner) {
  engine::Handle<DailyManager> self(this);
  RdmNS::RdmBase::HttpGET(
      owner, RdmNS::RdmSdk::TIME_UTL(),
      [self](const RdmNS::NullableText& text) {
        if (DailyManager* manager = self.Get()) manager->SuccessCall(text.value_or(""));
      },
      [self](int64_t code, const std::string& message) {
        if (DailyManager* manager = self.Get()) manager->FailCall(code, message);
      });
}

void DailyManager::SuccessCall(const std::string& text) {
  const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  auto it = answer.is_object() ? answer.find("timestamp") : answer.end();
  if (!answer.is_object() || it == answer.end() || !it->is_number_integer() || it->get<int64_t>() < 0 ||
      it->get<int64_t>() > kLatestTimestampMs) {
    // Not a clock: the calendar stays where it is and the time is asked again.
    engine::Log::Warning("DailyManager: the time answer is not {\"timestamp\": milliseconds}; asking again");
    ScheduleRetry();
    return;
  }
  const int64_t seconds = it->get<int64_t>() / 1000;
  _today = RdmNS::LocalDateText(RdmNS::RdmBase::FromTimestamp(seconds));
  RdmNS::RdmBase::Log("call timestamp succes and get " + _today);
  _yesterday = GetYesterday();
}

void DailyManager::FailCall(int64_t code, const std::string& message) {
  RdmNS::RdmBase::Log("call timestamp fail " + std::to_string(code) + " " + message);
  ScheduleRetry();
}

void DailyManager::ScheduleRetry() {
  if (_retry) GetEngine().Timers().Cancel(_retry);
  engine::Handle<DailyManager> self(this);
  _retry = GetEngine().Timers().After(
      kRetrySeconds,
      [self] {
        if (DailyManager* manager = self.Get()) manager->GetNowTime();
      },
      engine::ObjectHandle(this));
}

bool DailyManager::IsRetryPending() const {
  return _retry && GetEngine().Timers().IsScheduled(_retry);
}

}  // namespace Tarn
