#pragma once
// The prize centre's own seven-day sign-in week, on the redeem service's clock ("/timestamp",
// device local time), kept like the game's daily sign-in (SignInWeek) under its own keys:
// "LastSignDay_PrizeCenter" ("yyyy-MM-dd") and "Day_PrizeCenter0" ... "Day_PrizeCenter6".
//
//   PrizeCenterDailyManager::Instance->ShowPrizeCenterDailyPanel();  // when the centre opens
//
// Signing in pays the slot's decision with coins flying to the prize centre's puzzle icon;
// unlike the daily sign-in it adds no task count. Until the service has answered, the date is
// unknown: nothing can be signed, and a stored week is not shown (it cannot be judged). A
// refused or failed answer asks again 5 s later, without limit.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerService.h"
#include "engine/core/Transform.h"
#include "reward/currency/RdmEventName.h"
#include "reward/daily/DailyClass.h"
#include "reward/daily/SignInWeek.h"
#include "sdk/rdm/CanShowResult.h"
#include "ui/CurrencyName.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Tarn {

class PrizeCenterDailyManager : public engine::Component {
 public:
  static constexpr const char* LastSignDayKey = "LastSignDay_PrizeCenter";
  static constexpr const char* DayKeyPrefix = "Day_PrizeCenter";
  static constexpr double kRetrySeconds = 5.0;
  static engine::Handle<PrizeCenterDailyManager> Instance;

  // How the manager shows its panel; set where the panel type registers. Unset: logged no-op.
  static std::function<void()>& PanelOpener();
  // Whether the prize centre is on screen; set where its panel type registers. Unset: it is not.
  // When the date arrives while the centre is shown, the week is shown as opening the centre does.
  static std::function<bool()>& CentreShown();

  std::array<DailyClass, 7> dailyClass{};

  std::string LastSignDay() const { return _week.LastSignDay(); }
  const std::string& Today() const { return _week.Today(); }
  const std::string& Yesterday() const { return _week.Yesterday(); }
  int TodayIndex() const { return _week.TodayIndex(); }
  bool CanSignIn() const { return _week.CanSignIn(); }
  // The week can be shown: the date is known, or nothing has been signed yet (slot 0 waits).
  bool CanShowWeek() const { return !Today().empty() || LastSignDay().empty(); }

  // Rebuilds the week and shows the sign-in panel; while the week cannot be shown, logs and
  // shows nothing.
  void ShowPrizeCenterDailyPanel();
  // Rebuilds dailyClass; false when a slot waits to be signed.
  bool UpdateDailyState();
  // Pays `result` (the decision the slot showed) with coins flying to `collectTarget` and
  // records today's slot. Nothing while today cannot be signed.
  void SignIn(engine::Transform* collectTarget, ui::CurrencyName currency,
              const RdmNS::CanShowResult& result);
  // As above with a new decision for (currency, event).
  void SignIn(engine::Transform* collectTarget, ui::CurrencyName currency, reward::RdmEventName event);
  int GetThisDayIndex() { return _week.GetThisDayIndex(); }
  // Clears the week's slots and the ActiveDay tasks.
  static void Init7Day() { SignInWeek::Init7Day(DayKeyPrefix); }
  std::string GetYesterday() const { return SignInWeek::YesterdayOf(Today()); }

  void GetNowTime();
  void CallWorldTime(engine::Component* runner);
  void SuccessCall(const std::string& text);
  void FailCall(int64_t code, const std::string& message);
  bool IsRetryPending() const;

  static void Register(engine::TypeBuilder<PrizeCenterDailyManager>& t);
  std::string TypeName() const override { return "PrizeCenterDailyManager"; }
  void Awake() override;
  void OnDestroy() override;

 private:
  void ScheduleRetry();
  void CancelRetry();

  SignInWeek _week{LastSignDayKey, DayKeyPrefix, "PrizeCenterDailyManager"};
  engine::TimerId _retry;
};

}  // namespace Tarn
