#pragma once
// Registers the scene types of the daily sign-in: DailyManager, DailyRewardPanel, DailySignUI.
// Idempotent; after RegisterTaskComponents().

namespace Tarn {

void RegisterDailyComponents();

}  // namespace Tarn
