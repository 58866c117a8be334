#pragma once
// The game clock that delivery-order deadlines are measured on. It starts at the device's time,
// is set from the redeem service's "/timestamp" whenever an answer arrives (at start and each
// time the app regains focus; a failed request is retried every 2 s until one succeeds), and
// runs on with game time in between. Moving the device clock therefore moves no deadline once
// the service has answered.
//
// All state is static: one clock for the run. Deadlines are device-local date and time
// (platform::LocalDateTime, stored as the task manager's date-and-time text); the task manager's
// order clock is this clock while a manager lives.

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "platform/notifications/LocalDateTime.h"
#include "sdk/rdm/RdmTime.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmTimeManager : public engine::Component {
 public:
  using TimePoint = RdmNS::RdmTimePoint;
  static constexpr const char* TargetTimePrefKey = "TargetTimePrefKey";
  static constexpr float kRetrySeconds = 2.0f;

  static engine::Handle<RdmTimeManager> Instance;

  // The game clock; the device's local clock (platform::LocalClock) until a manager exists.
  static TimePoint NowTime();
  static platform::LocalDateTime NowLocal();
  static bool IsReachTargetTime();
  static const std::string& RemainToTargetTimeStr();
  // Sets the target moment to the device's current time and stores it (test panel).
  static void SkipToTargetTime();
  // Whether a time answer has arrived in this run.
  static bool HasServerTime();

  // Sends a time request unless one is in flight; cancels a pending retry.
  void GetNowTime();

  // "H:M:S" of `seconds` in total hours, minutes and seconds, each truncated toward zero and
  // written without leading zeros (71:5:9); `timedOut` is set when any part is negative.
  static std::string RemainText(long long seconds, bool* timedOut = nullptr);
  // The remaining time from the game clock to a local deadline.
  static std::string RemainText(const platform::LocalDateTime& target, bool* timedOut = nullptr);
  static platform::LocalDateTime ToLocal(TimePoint time);
  static TimePoint FromLocal(const platform::LocalDateTime& local);

  // Forgets the clock (tests; a new run in the same process).
  static void ResetForTests();

  static void Register(engine::TypeBuilder<RdmTimeManager>& t);
  std::string TypeName() const override { return "RdmTimeManager"; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  void OnTime(int64_t seconds);
  void OnTimeFailed(int64_t code, const std::string& message);
};

}  // namespace reward
