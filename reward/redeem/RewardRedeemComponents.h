#pragma once

namespace reward {

// Registers the redeem scene types (managers, wallet, cards, submission panels, redeemed list,
// entry centre) and connects the reward bridge's hooks to them.
void RegisterRewardRedeemComponents();

}  // namespace reward
