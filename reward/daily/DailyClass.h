#pragma once
// One slot of a seven-day sign-in week.

namespace Tarn {

enum class DailyRewardState { Lock = 0, Got = 1, ToGet = 2 };

struct DailyClass {
  int index = 0;  // 0 ... 6
  DailyRewardState state = DailyRewardState::Lock;
};

}  // namespace Tarn
