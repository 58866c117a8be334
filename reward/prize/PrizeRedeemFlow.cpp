/*
 * Takes one redemption from the address entry to the result panel. Hiding the address panel leads
 * on to SendOrder, back to AskAddress after a bad e-mail, or to done(false). SendOrder raises the
 * sending flag and the waiting panel, and the manager's answer lowers both before the result
 * shows. Each path either calls done or hands it to the next step, which keeps it to a single
 * call.
 */
#include "reward/prize/PrizeRedeemFlow.h"

#include <any>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/redeem/RdmRedeemManager.h"
#include "reward/redeem/RedeemAccount.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/redeem/WaitingPanel.h"
#include "sdk/rdm/RdmBase.h"

namespace reward {

namespace {
// One flag for all prizes, raised from the send until the answer; it is not raised while the
// address panel is open.
bool sending = false;

// Turns a missing panel into false, so the exception does not leave the caller's callback.
// SendOrder relies on this: without a result panel it still reaches done.
template <class P>
bool TryShow(std::vector<std::any> args = {}) {
  try {
    P::ShowPanel(std::move(args));
    return true;
  } catch (const ui::MissingPanelError&) {
    engine::Log::Error(std::string("Prize redeem: the scene has no ") + typeid(P).name());
    return false;
  }
}

// Fills only the address half of an order. The prize fields keep their defaults, as the prize
// itself is passed beside it, and absent address fields become empty text.
PrizeOrder OrderAddress(const RedeemAddress& stored) {
  PrizeOrder order;
  order.name = stored.name.value_or("");
  order.phoneNumber = stored.phoneNumber.value_or("");
  order.email = stored.email.value_or("");
  order.addressLine1 = stored.addressLine1.value_or("");
  order.addressLine2 = stored.addressLine2.value_or("");
  order.city = stored.city.value_or("");
  return order;
}

void AskAddress(const PrizeConfig& prize, PrizeRedeemFlow::Done done);

void SendOrder(const PrizeConfig& prize, const PrizeOrder& address, PrizeRedeemFlow::Done done) {
  PrizeCenterManager* manager = PrizeCenterManager::Instance.Get();
  if (manager == nullptr) {
    engine::Log::Error("Prize redeem: no PrizeCenterManager in the scene");
    if (done) done(false);
    return;
  }
  // Raised before the call because the answer may arrive before RedeemWithOrder returns. Raised
  // afterwards, the flag would stay up and block later redemptions.
  sending = true;
  ShowWaiting(true);
  const ui::CurrencyName currency = prize.currencyName;
  const int prizeId = prize.itemId;
  manager->RedeemWithOrder(
      prize, address,
      [currency, prizeId, done](const std::optional<std::string>& orderId, const std::string& error) {
        // Lowered before done runs, so a done that starts another redemption is not refused.
        sending = false;
        ShowWaiting(false);
        if (orderId) {
          engine::Log::Info("Prize redeem: prize " + std::to_string(prizeId) + " ordered, order " + *orderId);
          TryShow<SubmitResultPanel>({currency, SubmitResultType::SubmitSuccess, *orderId});
        } else {
          // The reason names the prize and the transport, never the address.
          engine::Log::Warning("Prize redeem: prize " + std::to_string(prizeId) + " not ordered: " + error);
          TryShow<SubmitResultPanel>({currency, SubmitResultType::SubmitFailed});
        }
        if (done) done(orderId.has_value());
      });
}

void AskAddress(const PrizeConfig& prize, PrizeRedeemFlow::Done done) {
  if (!TryShow<SubmitAddressInfoPanel>()) {
    if (done) done(false);
    return;
  }
  SubmitAddressInfoPanel::Panel().OnPanelHide([prize, done](const std::any& result) {
    // The pointer form of any_cast gives null instead of throwing, so a panel closed with no
    // result, or one that is not a bool, counts as cancelled.
    const bool* submitted = std::any_cast<bool>(&result);
    if (submitted == nullptr || !*submitted) {
      if (done) done(false);
      return;
    }
    RdmRedeemManager* redeem = RdmRedeemManager::Instance.Get();
    if (redeem == nullptr) {
      engine::Log::Error("Prize redeem: no RdmRedeemManager in the scene");
      if (done) done(false);
      return;
    }
    const PrizeOrder address = OrderAddress(redeem->Address());
    if (!RdmNS::RdmBase::CheckEmail(TrimWhiteSpace(address.email))) {
      // The shipment's contact must be reachable: ask again, the error on top.
      AskAddress(prize, done);
      // Comes after AskAddress so that the error lies over the reopened panel. The new round
      // already holds done, so it is not called here.
      TryShow<SubmitResultPanel>({ui::CurrencyName::iPhone12, SubmitResultType::EmailError});
      return;
    }
    SendOrder(prize, address, done);
  });
}
}  // namespace

bool PrizeRedeemFlow::Sending() {
  return sending;
}

void PrizeRedeemFlow::Redeem(const PrizeConfig& prize, Done done) {
  if (sending) {
    if (done) done(false);
    return;
  }
  AskAddress(prize, std::move(done));
}

}  // namespace reward
