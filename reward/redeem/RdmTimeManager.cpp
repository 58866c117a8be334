#include "reward/redeem/RdmTimeManager.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"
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
  std::optional<RdmTimeManager::TimePoint> target;
  std::string remainText = "0:0:0";
  bool requesting = false;
  bool serverTime = false;
  float retryIn = -1.0f;  // < 0: no retry pending
};

ClockState& State() {
  static ClockState state;
  return state;
}

void StoreTarget(RdmTimeManager::TimePoint target) {
  State().target = target;
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(RdmTimeManager::TargetTimePrefKey, RdmTimeManager::FormatDeviceTime(target));
  prefs.Save();
}

}  // namespace

void RdmTimeManager::Register(engine::TypeBuilder<RdmTimeManager>&) {}

RdmTimeManager::TimePoint RdmTimeManager::NowTime() {
  const ClockState& s = State();
  return s.started ? s.now : RdmNS::RdmClock::Now();
}

bool RdmTimeManager::HasServerTime() { return State().serverTime; }

bool RdmTimeManager::IsReachTargetTime() {
  const ClockState& s = State();
  return !s.target || *s.target <= NowTime();
}

const std::string& RdmTimeManager::RemainToTargetTimeStr() { return State().remainText; }

void RdmTimeManager::SkipToTargetTime() { StoreTarget(RdmNS::RdmClock::Now()); }

void RdmTimeManager::ResetForTests() { State() = ClockState{}; }

void RdmTimeManager::Awake() {
  Instance = this;
  ClockState& s = State();
  s.started = true;
  s.now = RdmNS::RdmClock::Now();
  s.carry = 0.0;
  s.requesting = false;
  s.retryIn = -1.0f;
  const std::string stored = engine::Prefs::Shared().GetString(TargetTimePrefKey, "");
  s.target = stored.empty() ? std::nullopt : ParseDeviceTime(stored);
  if (!stored.empty() && !s.target) engine::Log::Error("RdmTimeManager: unreadable " + std::string(TargetTimePrefKey));
  // Not stored until a time is known from the service.
  if (!s.target) s.target = s.now + std::chrono::hours(24);
}

void RdmTimeManager::Start() { GetNowTime(); }

void RdmTimeManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) GetNowTime();
}

void RdmTimeManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
  State().requesting = false;
}

void RdmTimeManager::GetNowTime() {
  ClockState& s = State();
  if (s.requesting) return;
  s.retryIn = -1.0f;
  s.requesting = true;
  engine::Handle<RdmTimeManager> self(this);
  RdmNS::RdmBase::HttpGET(
      this, RdmNS::RdmSdk::TIME_UTL(),
      [self](const RdmNS::NullableText& text) {
        RdmTimeManager* manager = self.Get();
        if (!manager) return;
        const nlohmann::json answer = nlohmann::json::parse(text.value_or(""), nullptr, false);
        auto it = answer.is_object() ? answer.find("timestamp") : answer.end();
        if (it == answer.end() || !it->is_number_integer()) {
          manager->OnTimeFailed(-1, "the time answer has no integer \"timestamp\"");
          return;
        }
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
  if (!engine::Prefs::Shared().HasKey(TargetTimePrefKey)) StoreTarget(s.now + std::chrono::hours(24));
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
  s.carry += static_cast<double>(dt) * 1000.0;
  const auto whole = static_cast<int64_t>(s.carry);
  s.now += Millis(whole);
  s.carry -= static_cast<double>(whole);
  if (s.retryIn >= 0.0f) {
    // The retry wait runs on unscaled time: a paused game still reaches the service.
    s.retryIn -= GetTime().UnscaledDeltaTime();
    if (s.retryIn < 0.0f) GetNowTime();
  }
  s.remainText = RemainText(s.target.value_or(s.now), s.now);
}

std::string RdmTimeManager::RemainText(TimePoint target, TimePoint now, bool* timedOut) {
  const int64_t ms = std::chrono::duration_cast<Millis>(target - now).count();
  const int64_t totalSeconds = ms / 1000;  // toward zero
  const int64_t hours = totalSeconds / 3600;
  const int64_t minutes = (totalSeconds / 60) % 60;
  const int64_t seconds = totalSeconds % 60;
  if (timedOut) *timedOut = hours < 0 || minutes < 0 || seconds < 0;
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

std::string RdmTimeManager::FormatDeviceTime(TimePoint time) {
  const std::time_t t = Clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(time));
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &local);
  return buffer;
}

std::optional<RdmTimeManager::TimePoint> RdmTimeManager::ParseDeviceTime(const std::string& text) {
  std::tm local{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6)
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 60)
    return std::nullopt;
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return Clock::from_time_t(t);
}

}  // namespace reward
