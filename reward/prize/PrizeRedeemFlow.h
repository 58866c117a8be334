#pragma once
// The one redemption step of every prize panel: the address panel, the prize order to the
// redeem service while the waiting panel shows, and the result panel with the service's order
// id, or the failure result when the service cannot be reached.
//
//   PrizeRedeemFlow::Redeem(prize, [self](bool redeemed) { if (auto* p = self.Get()) p->UpdateInfo(); });
//
// The address panel stores the address on the device. An e-mail the address panel let through
// but that is not an e-mail address is refused here before anything is sent: the error shows
// over the address panel, which opens again. Closing the address panel changes nothing. The
// prize is marked redeemed (as PrizeCenterManager's mode keeps it) only once the service has
// answered with an order id; on failure it stays redeemable. `done` runs once, on the main
// thread: true after a recorded order, false when closed, refused or failed. Main thread only.

#include <functional>

#include "reward/prize/PrizeConfig.h"

namespace reward {

class PrizeRedeemFlow {
 public:
  using Done = std::function<void(bool redeemed)>;
  static void Redeem(const PrizeConfig& prize, Done done);
  // An order is on its way to the service (a second Redeem meanwhile is refused at once).
  static bool Sending();
};

}  // namespace reward
