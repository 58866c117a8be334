/*
 * Advances one file-level clock by frame time and replaces it with the service's timestamp
 * whenever an answer arrives. Awake seeds the clock from the device and restores the stored
 * target, then Start and each regained focus send a request. Its handlers either set the clock or
 * arm a retry, which Update counts down while it also rebuilds the remaining-time text. The state
 * lives outside the component, so the static queries work without an instance and the clock
 * outlasts a destroyed one.
 */
#include "reward/redeem/RdmTimeManager.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/tasks/RdmTaskManager.h"
#include "reward/tasks/TaskDateTime.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"

namespace reward {

engine::Handle<RdmTimeManager> RdmTimeManager::Instance;

namespace {

using Clock = std::chrono::system_clock;
using Millis = std::chrono::milliseconds;

struct ClockState {
  bool started = false;
  RdmTimeManager::TimePoint now;
  double carry = 0.0;  // frame time not yet whole milliseconds
  std::optional<platform::LocalDateTime> target;
  std::string remainText = "0:0:0";
  bool requesting = false;
  bool serverTime = false;
  float retryIn = -1.0f;  // < 0: no retry pending
};

// A function-local static is built on first use, so a query made before any manager exists still
// finds valid state.
ClockState& State() {
  static ClockState state;
  return state;
}

void StoreTarget(const platform::LocalDateTime& target) {
  State().target = target;
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(RdmTimeManager::TargetTimePrefKey, FormatTaskDateTime(target));
  prefs.Save();
}

}  // namespace

void RdmTimeManager::Register(engine::TypeBuilder<RdmTimeManager>&) {}

RdmTimeManager::TimePoint RdmTimeManager::NowTime() {
  const ClockState& s = State();
  return s.started ? s.now : FromLocal(platform::LocalClock::Now());
}

platform::LocalDateTime RdmTimeManager::NowLocal() {
  return ToLocal(NowTime());
}

bool RdmTimeManager::HasServerTime() {
  return State().serverTime;
}

// No target counts as reached, and so does a target exactly zero seconds away.
bool RdmTimeManager::IsReachTargetTime() {
  const ClockState& s = State();
  return !s.target || SecondsBetween(NowLocal(), *s.target) <= 0;
}

const std::string& RdmTimeManager::RemainToTargetTimeStr() {
  return State().remainText;
}

void RdmTimeManager::SkipToTargetTime() {
  StoreTarget(platform::LocalClock::Now());
}

void RdmTimeManager::ResetForTests() {
  State() = ClockState{};
}

void RdmTimeManager::Awake() {
  Instance = this;
  ClockState& s = State();
  s.started = true;
  s.now = FromLocal(platform::LocalClock::Now());
  s.carry = 0.0;
  s.requesting = false;
  s.retryIn = -1.0f;
  const std::string stored = engine::Prefs::Shared().GetString(TargetTimePrefKey, "");
  s.target = stored.empty() ? std::nullopt : ParseTaskDateTime(stored);
  if (!stored.empty() && !s.target)
    engine::Log::Error("RdmTimeManager: unreadable " + std::string(TargetTimePrefKey));
  // Not stored until a time is known from the service.
  if (!s.target) s.target = ToLocal(s.now).AddDays(1);
  // New delivery orders take their deadline from this clock.
  RdmTaskManager::SetOrderClock([] { return NowLocal(); });
}

void RdmTimeManager::Start() {
  GetNowTime();
}

void RdmTimeManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) GetNowTime();
}

void RdmTimeManager::OnDestroy() {
  if (Instance.Get() == this) {
    Instance = nullptr;
    RdmTaskManager::SetOrderClock(nullptr);
  }
  // An answer that arrives after destruction finds no manager and returns without touching the
  // flag, so it is cleared here.
  State().requesting = false;
}

void RdmTimeManager::GetNowTime() {
  ClockState& s = State();
  if (s.requesting) return;
  s.retryIn = -1.0f;
  s.requesting = true;
  // The callbacks hold a handle instead of a raw this, because the component may be destroyed
  // while the request is in flight.
  engine::Handle<RdmTimeManager> self(this);
  RdmNS::RdmBase::HttpGET(
      this, RdmNS::RdmSdk::TIME_UTL(),
      [self](const RdmNS::NullableText& text) {
        RdmTimeManager* manager = self.Get();
        if (!manager) return;
        // With exceptions turned off, malformed or empty text gives a discarded value, which is
        // not an object and so ends in the failure branch and its retry.
        const nlohmann::json answer = nlohmann::json::parse(text.value_or(""), nullptr, false);
        auto it = answer.is_object() ? answer.find("timestamp") : answer.end();
        if (it == answer.end() || !it->is_number_integer()) {
          manager->OnTimeFailed(-1, "the time answer has no integer \"timestamp\"");
          return;
        }
        // The service counts in milliseconds and OnTime in seconds: 1700000000999 becomes
        // 1700000000.
        manager->OnTime(it->get<int64_t>() / 1000);
      },
      [self](int64_t code, const std::string& message) {
        if (RdmTimeManager* manager = self.Get()) manager->OnTimeFailed(code, message);
      });
}

void RdmTimeManager::OnTime(int64_t seconds) {
  ClockState& s = State();
  s.requesting = false;
  s.now = RdmNS::RdmBase::FromTimestamp(seconds);
  s.carry = 0.0;
  s.serverTime = true;
  // Only the first answer without a stored target saves one, a day after the service's time. Later
  // answers move the clock and leave the deadline alone.
  if (!engine::Prefs::Shared().HasKey(TargetTimePrefKey)) StoreTarget(ToLocal(s.now).AddDays(1));
}

void RdmTimeManager::OnTimeFailed(int64_t code, const std::string& message) {
  ClockState& s = State();
  s.requesting = false;
  s.retryIn = kRetrySeconds;
  engine::Log::Info("RdmTimeManager: time request failed (" + std::to_string(code) + ") " + message);
}

void RdmTimeManager::Update() {
  ClockState& s = State();
  const float dt = GetTime().DeltaTime();
  // The clock moves in whole milliseconds and keeps the rest. A frame of 0.0166 s adds 16 and
  // carries 0.6, and the next one reaches 17.2, adds 17 and carries 0.2. Without the carry the
  // clock would lose a fraction on each frame.
  s.carry += static_cast<double>(dt) * 1000.0;
  const auto whole = static_cast<int64_t>(s.carry);
  s.now += Millis(whole);
  s.carry -= static_cast<double>(whole);
  if (s.retryIn >= 0.0f) {
    // The retry wait runs on unscaled time: a paused game still reaches the service.
    s.retryIn -= GetTime().UnscaledDeltaTime();
    if (s.retryIn < 0.0f) GetNowTime();
  }
  s.remainText = RemainText(s.target.value_or(ToLocal(s.now)));
}

std::string RdmTimeManager::RemainText(long long totalSeconds, bool* timedOut) {
  // 255909 seconds give 71 hours, 4265 % 60 = 5 minutes and 9 seconds, so "71:5:9". For -65 the
  // parts are 0, -1 and -5, which is why the sign of all three is tested. Exactly zero leaves
  // timedOut false.
  const long long hours = totalSeconds / 3600;  // toward zero, like every part
  const long long minutes = (totalSeconds / 60) % 60;
  const long long seconds = totalSeconds % 60;
  if (timedOut) *timedOut = hours < 0 || minutes < 0 || seconds < 0;
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

std::string RdmTimeManager::RemainText(const platform::LocalDateTime& target, bool* timedOut) {
  return RemainText(SecondsBetween(NowLocal(), target), timedOut);
}

platform::LocalDateTime RdmTimeManager::ToLocal(TimePoint time) {
  // Flooring first fixes the rounding, since the standard leaves it to the library whether
  // to_time_t rounds or truncates.
  const std::time_t t = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

RdmTimeManager::TimePoint RdmTimeManager::FromLocal(const platform::LocalDateTime& l) {
  std::tm local{};
  local.tm_year = l.year - 1900;
  local.tm_mon = l.month - 1;
  local.tm_mday = l.day;
  local.tm_hour = l.hour;
  local.tm_min = l.minute;
  local.tm_sec = l.second;
  // A negative value makes mktime work out itself whether daylight saving applies on that date.
  // Zero would shift summer times by an hour in zones that observe it.
  local.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&local));
}

}  // namespace reward
