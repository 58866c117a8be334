#pragma once
// Registers the collect panel, the coin layer, the flying item, choose-four, hidden rewards and
// the test panel for scene files. Call after the panel framework's registration and the reward
// bridge's (which registers CurrencyName's companions and RdmEventName).

namespace reward {

void RegisterRewardCollectComponents();

}  // namespace reward
