/*
 * Runs simulated purchases one at a time as a small state machine. Begin stores the product and
 * callback and marks a purchase as pending; Confirm or Cancel picks the outcome and hands it to
 * Finish, which clears that state and then reports. A Begin made while a purchase is pending is
 * refused and leaves the open one untouched.
 */
#include "platform/store/StoreService.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {

const char* PurchaseOutcomeName(PurchaseOutcome outcome) {
  switch (outcome) {
    case PurchaseOutcome::Purchased: return "purchased";
    case PurchaseOutcome::Cancelled: return "cancelled";
    case PurchaseOutcome::Failed: return "failed";
  }
  return "?";
}

StoreService& StoreService::Shared() {
  // Created on first use and not deleted here, so code that runs during static destruction at exit
  // can still use it.
  static StoreService* store = [] {
    auto* s = new StoreService();
    const char* decline = std::getenv("TP_STORE_DECLINE");
    s->SetDeclinePayments(decline && std::strcmp(decline, "1") == 0);
    return s;
  }();
  return *store;
}

bool StoreService::Begin(const std::string& productId, Done done) {
  if (_pending) {
    engine::Log::Warning("Store: purchase of " + productId + " refused, " + _product + " is in progress");
    // The refused caller hears of the failure before Begin returns.
    if (done) done({productId, PurchaseOutcome::Failed, "another purchase is in progress"});
    return false;
  }
  _pending = true;
  _product = productId;
  _done = std::move(done);
  engine::Log::Info("Store: purchase of " + productId + " opened");
  return true;
}

void StoreService::Confirm() {
  if (!_pending) return;
  if (_decline) {
    Finish(PurchaseOutcome::Failed, "payment declined");
    return;
  }
  // Counted before Finish, so the callback already sees the new total.
  ++_purchases;
  Finish(PurchaseOutcome::Purchased, "");
}

void StoreService::Cancel() {
  if (_pending) Finish(PurchaseOutcome::Cancelled, "cancelled by the player");
}

void StoreService::Finish(PurchaseOutcome outcome, std::string message) {
  // Takes its copy of the product now, because the member is cleared before the report.
  PurchaseResult result{_product, outcome, std::move(message)};
  // Cleared before the report: the caller may open the next purchase from inside it.
  Done done = std::move(_done);
  _done = nullptr;
  _pending = false;
  _product.clear();
  engine::Log::Info("Store: " + result.productId + " " + PurchaseOutcomeName(outcome) +
                    (result.message.empty() ? "" : " (" + result.message + ")"));
  if (done) done(result);
}

void StoreService::Reset() {
  // An open purchase is dropped without calling its callback.
  _pending = false;
  _product.clear();
  _done = nullptr;
  _decline = false;
  _purchases = 0;
}

}  // namespace platform
