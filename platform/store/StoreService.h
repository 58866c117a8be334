#pragma once
// The in-app purchase service, simulated for the desktop. One purchase is in flight at a time:
// Begin() opens it, and the player's answer in the confirm dialog (Confirm or Cancel) ends it
// with an outcome reported once to the caller. With declined payments on, a confirmed
// purchase fails as a declined card would.
//
// Main thread only. Products are not checked against a catalogue: any identifier can be
// bought, as a store configured with that product would allow.

#include <functional>
#include <string>

namespace platform {

enum class PurchaseOutcome { Purchased, Cancelled, Failed };

const char* PurchaseOutcomeName(PurchaseOutcome outcome);

struct PurchaseResult {
  std::string productId;
  PurchaseOutcome outcome = PurchaseOutcome::Failed;
  std::string message;  // why it failed; empty on success
};

class StoreService {
 public:
  using Done = std::function<void(const PurchaseResult&)>;

  // The one the game uses. Reads TP_STORE_DECLINE ("1": every payment is declined) once.
  static StoreService& Shared();

  // Opens a purchase of `productId`. While another one is open, `done` is told at once that
  // this one failed ("another purchase is in progress") and false is returned.
  bool Begin(const std::string& productId, Done done);
  bool Pending() const { return _pending; }
  const std::string& PendingProduct() const { return _product; }

  // The player's answers; without an open purchase they do nothing.
  void Confirm();
  void Cancel();

  void SetDeclinePayments(bool decline) { _decline = decline; }
  bool DeclinePayments() const { return _decline; }
  int PurchasesMade() const { return _purchases; }

  // No open purchase, payments accepted, no purchases counted.
  void Reset();

 private:
  void Finish(PurchaseOutcome outcome, std::string message);

  bool _pending = false;
  std::string _product;
  Done _done;
  bool _decline = false;
  int _purchases = 0;
};

}  // namespace platform
