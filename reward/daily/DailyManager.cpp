/*
 * Decides when to offer the daily sign-in and carries out the claim, leaving the calendar rules to
 * SignInWeek. Awake asks a time service for the date, and a failed or unreadable answer is retried
 * on a timer. ShowDailyReward only raises a flag; Update acts on it once the date is known and
 * opens the panel through PanelOpener. SignIn then pays the reward, records the day and advances
 * the active-day task.
 */
#include "reward/daily/DailyManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/RdmSdkManager.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"

namespace Tarn {

std::function<void(DailyManager&)>& DailyManager::PanelOpener() {
  // A function-local static, so the opener can be installed during registration, before any
  // manager exists.
  static std::function<void(DailyManager&)> opener;
  return opener;
}

void DailyManager::Register(engine::TypeBuilder<DailyManager>& t) {
  t.Method("ShowDailyReward", &DailyManager::ShowDailyReward).Method("SignIn", &DailyManager::SignIn);
}

void DailyManager::Awake() {
  _week.SetToday("");
  CallWorldTime(this);
  // Every slot starts locked with its own index; UpdateDailyState is given this array to fill in
  // the real states.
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
  // The flag stays raised while the date is unknown, so a request made before the time answer
  // arrives is delayed, not lost.
  if (!_canCheckSign || Today().empty()) return;
  _canCheckSign = false;
  // A true result ends this check without opening the panel. The flag is already down, so the next
  // check needs another ShowDailyReward.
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
  // The first counted call never opens the panel: a stored 0 becomes 1 and the flag stays down,
  // while a stored 1 raises it and becomes 2. The count lives in the preferences, so it carries
  // over between launches, and calls made while the mode is closed do not count. A negative stored
  // value restarts at 1.
  if (n >= 1) _canCheckSign = true;
  prefs.SetInt(TryToShowDailyTimesKey, n < 0 ? 1 : n + 1);
  prefs.Save();
}

std::string DailyManager::LastSignDay() const {
  return _week.LastSignDay();
}

bool DailyManager::CanSignIn() const {
  return _week.CanSignIn();
}

void DailyManager::Init7Day() {
  SignInWeek::Init7Day(DayKeyPrefix);
}

int DailyManager::GetThisDayIndex() {
  return _week.GetThisDayIndex();
}

bool DailyManager::UpdateDailyState() {
  return _week.UpdateDailyState(dailyClass);
}

void DailyManager::SignIn() {
  // One claim per day: a second tap, or a tap before the date is known, pays nothing.
  if (!CanSignIn()) return;
  UpdateDailyState();
  reward::RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, reward::RdmEventName::SignPP,
                                              nullptr);
  // The day is recorded straight after the reward is requested, without waiting for the panel, as
  // no callback is passed. The second state update then brings the slots in line with the claim.
  _week.RecordSignIn();
  UpdateDailyState();
  if (reward::RdmTaskManager* tasks = reward::RdmTaskManager::Instance.Get())
    tasks->AddTaskCount(reward::RdmTaskType::ActiveDay, 1);
}

std::string DailyManager::GetYesterday() const {
  return YesterdayOf(Today());
}

std::string DailyManager::YesterdayOf(const std::string& date) {
  return SignInWeek::YesterdayOf(date);
}

void DailyManager::GetNowTime() {
  // The timer that led here has fired, so its id is dropped before a new request can schedule
  // another.
  _retry = {};
  CallWorldTime(this);
}

void DailyManager::CallWorldTime(engine::Component* owner) {
  // The answer may arrive after the manager is gone, so both callbacks look it up through the
  // handle and do nothing if it is missing.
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
  const std::optional<std::string> today = SignInWeek::DateOfTimeAnswer(text);
  if (!today) {
    // Not a clock: the calendar stays where it is and the time is asked again.
    engine::Log::Warning("DailyManager: the time answer is not {\"timestamp\": milliseconds}; asking again");
    ScheduleRetry();
    return;
  }
  _week.SetToday(*today);
  RdmNS::RdmBase::Log("call timestamp succes and get " + Today());
}

void DailyManager::FailCall(int64_t code, const std::string& message) {
  RdmNS::RdmBase::Log("call timestamp fail " + std::to_string(code) + " " + message);
  // There is no limit on attempts: each failure schedules one more request, kRetrySeconds later.
  ScheduleRetry();
}

void DailyManager::ScheduleRetry() {
  // Cancelling the earlier timer keeps at most one retry pending, even if two requests fail close
  // together.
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
  // A stored id alone is not enough, since its timer may no longer be scheduled; the timer service
  // has to confirm it.
  return _retry && GetEngine().Timers().IsScheduled(_retry);
}

}  // namespace Tarn
