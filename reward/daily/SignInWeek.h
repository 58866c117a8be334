#pragma once
// The seven-day week of a sign-in, kept in the preference store under keys of its own: which
// slot is today's, which slots are signed, and when the chain breaks. The game's daily sign-in
// and the prize centre's sign-in both keep one, with different keys.
//
//   SignInWeek week("LastSignDay", "Day", "DailyManager");
//   week.SetToday("2024-03-02");
//   week.UpdateDailyState(slots);  // false: a slot is claimable today
//
// Slots are signed on consecutive calendar days; a missed day or the eighth day starts the week
// again at slot 0 and clears the ActiveDay tasks. Today's date comes from the redeem service's
// clock (DateOfTimeAnswer); until it is known nothing can be signed and the week is never
// cleared. A last sign-in that is not a date reads as never signed, a slot value other than 0 or
// 1 as unsigned; each is logged once per week object.

#include <array>
#include <optional>
#include <string>

#include "reward/daily/DailyClass.h"

namespace Tarn {

class SignInWeek {
 public:
  SignInWeek(std::string lastSignDayKey, std::string dayKeyPrefix, std::string logName);

  const std::string& Today() const { return _today; }
  const std::string& Yesterday() const { return _yesterday; }
  int TodayIndex() const { return _todayIndex; }
  // Sets today's date ("yyyy-MM-dd") and the day before it.
  void SetToday(const std::string& today);

  std::string LastSignDay() const;
  // The date is known and differs from the last sign-in.
  bool CanSignIn() const;
  // Rebuilds the slots: a broken chain clears the week first; then signed slots are Got,
  // today's slot ToGet, the others Lock. Today's slot is only ToGet when today can be signed,
  // or, with `claimableWithoutDate`, while the date is unknown. False when a slot is ToGet.
  bool UpdateDailyState(std::array<DailyClass, 7>& slots, bool claimableWithoutDate = false);
  int GetThisDayIndex();
  // Stores 0 under the seven slot keys and clears the ActiveDay tasks.
  void Init7Day() const { Init7Day(_dayKeyPrefix); }
  static void Init7Day(const std::string& dayKeyPrefix);
  // Stores today's slot as signed and today as the last sign-in, durably.
  void RecordSignIn();
  bool SlotSigned(int slot) const;
  std::string DayKey(int slot) const { return _dayKeyPrefix + std::to_string(slot); }

  // The day before a "yyyy-MM-dd" date (year unpadded, month and day on two digits); empty for
  // a text that is not a date.
  static std::string YesterdayOf(const std::string& date);
  // The device-local date ("yyyy-MM-dd") of a "/timestamp" answer {"timestamp": milliseconds};
  // none for an answer that is not one, with a timestamp that is not an integer from 0 to the
  // year 3000.
  static std::optional<std::string> DateOfTimeAnswer(const std::string& body);

 private:
  std::string _lastSignDayKey;
  std::string _dayKeyPrefix;
  std::string _logName;
  std::string _today;
  std::string _yesterday;
  int _todayIndex = 0;
  mutable bool _loggedBadRecord = false;
};

}  // namespace Tarn
