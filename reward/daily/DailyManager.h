#pragma once
// The seven-day sign-in of the main game. Today's date is the redeem service's "/timestamp"
// clock converted to the device's local time zone, never the device clock: until the service
// has answered, nothing is claimable and the panel never opens; a refused or failed answer asks
// again 5 s later, without limit.
//
// Days are claimed on consecutive calendar days; a missed day or the eighth day starts the week
// again at slot 0 (and clears the ActiveDay tasks). From the second attempt on a device (reward
// mode opening or focus regained while the mode is open), the panel opens by itself when today
// has something to claim. Each claim pays the SignPP event in PayPal through the reward bridge.
//
// Stored: "LastSignDay" ("yyyy-MM-dd"), "Day0" ... "Day6" (1 = claimed this week),
// "TryToShowDailyTimes". A "LastSignDay" that is not a date reads as never signed; a slot value
// other than 0 or 1 reads as unclaimed; both are logged once per run.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerService.h"
#include "reward/daily/DailyClass.h"
#include "reward/daily/SignInWeek.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarn {

class DailyManager : public engine::Component {
 public:
  static constexpr const char* LastSignDayKey = "LastSignDay";
  static constexpr const char* DayKeyPrefix = "Day";
  static constexpr const char* TryToShowDailyTimesKey = "TryToShowDailyTimes";
  static constexpr double kRetrySeconds = 5.0;

  // How the manager opens its panel; set where the panel type registers. Unset: logged no-op.
  static std::function<void(DailyManager&)>& PanelOpener();

  std::array<DailyClass, 7> dailyClass{};

  std::string LastSignDay() const;
  const std::string& Today() const { return _week.Today(); }
  const std::string& Yesterday() const { return _week.Yesterday(); }
  int TodayIndex() const { return _week.TodayIndex(); }
  bool CanSignIn() const;
  // Claims today's slot; nothing while the date is unknown or today is already claimed.
  void SignIn();
  // Rebuilds dailyClass; false when a slot is claimable today.
  bool UpdateDailyState();
  int GetThisDayIndex();
  // Clears the week's slots and the ActiveDay tasks.
  static void Init7Day();
  std::string GetYesterday() const;
  // The day before a "yyyy-MM-dd" date; empty for a text that is not one.
  static std::string YesterdayOf(const std::string& date);

  void ShowDailyReward();
  void CheckSign() { _canCheckSign = true; }
  void GetNowTime();
  void CallWorldTime(engine::Component* owner);
  void SuccessCall(const std::string& text);
  void FailCall(int64_t code, const std::string& message);
  bool IsRetryPending() const;

  static void Register(engine::TypeBuilder<DailyManager>& t);
  std::string TypeName() const override { return "DailyManager"; }
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  void ScheduleRetry();

  SignInWeek _week{LastSignDayKey, DayKeyPrefix, "DailyManager"};
  bool _canCheckSign = false;
  engine::TimerId _retry;
};

}  // namespace Tarn
