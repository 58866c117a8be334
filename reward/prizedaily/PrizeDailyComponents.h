#pragma once
// Registers the scene types of the single-prize centre (prize mode 2): PrizeCenter2Panel, its
// lucky draw and slots, the prize centre's sign-in week (PrizeCenterDailyManager, its panel and
// slots) and the achievements with their task rows. Idempotent; registers the prize, daily and
// task folders' types first.

namespace reward {

void RegisterPrizeDailyComponents();

}  // namespace reward
