#pragma once
// Redeem submissions in the service's database (SQLite or PostgreSQL, schema migrated on open).
//
// Submit() claims the request's digest, decides and records in one transaction, so that a
// request replayed or retried within the duplicate window is answered with the first answer and
// recorded once, also when the copies arrive at the same moment on several instances sharing one
// PostgreSQL database. On SQLite, submissions waiting at the same time share one transaction
// (one disk flush). The answer is returned only after the commit is durable.
//
// Accounts and e-mail addresses are stored because the operator pays them out; they are never
// written to the log. Thread-safe: each call leases one connection of a small pool.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/common/Database.h"
#include "server/redeem/RedeemRequest.h"

namespace server::redeem {

// The decline texts sent back as "msg"; the client shows them after its own prefix.
inline constexpr std::string_view kDeclineAccount = "the account is not a valid e-mail address";
inline constexpr std::string_view kDeclineEmail = "the e-mail address is not valid";
inline constexpr std::string_view kDeclineAmount = "the balance is below the value of the item";
inline constexpr std::string_view kDeclinePending = "a request for this item is already waiting for review";

// The first reason a submission is declined, checked in this order: account, e-mail, amount.
// The pending-request rule needs the database and is applied by Submit().
std::optional<std::string_view> ScreenSubmission(const SubmitRequest& request);

struct SubmitOutcome {
  std::string answer;  // the JSON answer ({"isSuccess": ...}) to encrypt and send
  int64_t submissionId = 0;
  std::string status;      // "pending" or "declined"
  bool duplicate = false;  // the answer is the first one of an identical earlier request
};

struct SubmissionRecord {
  int64_t id = 0;
  int64_t receivedAtMicros = 0;
  std::string gameId, packageName, system, deviceId, idfa;
  std::string account, email;
  std::string itemName, itemCurrency;
  double itemValue = 0, amount = 0;
  std::string achievementJson;
  std::string status;  // "pending", "declined", "approved", "rejected"
  std::string reason;  // decline text or operator note
  std::string reviewId;
  std::string answer;
  std::optional<int64_t> decidedAtMicros;
};

struct PrizeOrderOutcome {
  std::string answer;      // the JSON answer to encrypt and send
  int64_t orderId = 0;     // the row id
  bool duplicate = false;  // the answer is the first one of an identical earlier request
};

// A prize order as recorded; the address is the operator's to read, never the log's.
struct PrizeOrderRecord {
  int64_t id = 0;
  int64_t receivedAtMicros = 0;
  std::string orderId;  // the id the client shows
  PrizeOrderRequest request;
};

class SubmissionStore {
 public:
  // Opens `connections` connections (one for SQLite: its writers take turns anyway) and
  // migrates the schema. Throws DbError when the database cannot be opened.
  SubmissionStore(const std::string& url, int connections, int64_t duplicateWindowSeconds = 600);
  ~SubmissionStore();

  SubmitOutcome Submit(const SubmitRequest& request, const std::string& digest, int64_t nowMicros);
  bool Ping();

  // Records a prize order once per request: a copy of the same request within the duplicate
  // window gets the first answer and records nothing. Answers only once the commit is durable.
  PrizeOrderOutcome PlacePrizeOrder(const PrizeOrderRequest& request, const std::string& digest,
                                    int64_t nowMicros);
  std::vector<PrizeOrderRecord> ListPrizeOrders(int64_t limit);
  int64_t CountPrizeOrders();

  // Operator view, newest first; an empty status lists all.
  std::vector<SubmissionRecord> List(const std::string& status, int64_t limit);
  std::optional<SubmissionRecord> Find(int64_t id);
  // Moves a pending submission to "approved" or "rejected". Returns an error text, empty on success.
  std::string Decide(int64_t id, bool approve, const std::string& note, int64_t nowMicros);
  int64_t Count();
  // Transactions of submissions committed so far (several submissions share one on SQLite).
  uint64_t Commits() const { return _commits.load(); }

 private:
  class Lease;
  struct GroupJob {
    const SubmitRequest* request;
    const std::string* digest;
    int64_t nowMicros;
    SubmitOutcome outcome;
    std::exception_ptr error;
    bool done = false;
  };
  // Claims `digest` in the request table `requests` (whose row id column is `idColumn`): a new
  // claim, or one taken over from a copy older than the window. False when another copy holds it.
  bool ClaimDigest(Database& db, const char* requests, const char* idColumn, const std::string& digest,
                   int64_t nowMicros);
  // Runs `apply` (given the connection) in one transaction on a leased connection and commits, unless its outcome is a
  // duplicate (nothing was written); a failed transaction is retried a few times.
  template <class Body>
  auto Transact(const char* retried, Body&& apply);
  // Decides and records one submission inside the caller's transaction.
  SubmitOutcome Apply(Database& db, const SubmitRequest& request, const std::string& digest,
                      int64_t nowMicros);
  SubmitOutcome SubmitGrouped(const SubmitRequest& request, const std::string& digest, int64_t nowMicros);
  void RunGroup(std::vector<GroupJob*>& batch);
  std::unique_ptr<Database> Acquire();
  void Release(std::unique_ptr<Database> db);

  std::string _url;
  int64_t _windowMicros;
  std::atomic<uint64_t> _commits{0};
  std::mutex _mutex;
  std::condition_variable _available;
  std::vector<std::unique_ptr<Database>> _idle;
  int _broken = 0;  // connections dropped after a failure, reopened on demand
  bool _sqlite = false;

  std::mutex _groupMutex;
  std::condition_variable _groupWake;
  std::vector<GroupJob*> _groupQueue;  // jobs live on their callers' stacks until marked done
  bool _groupLeader = false;
};

}  // namespace server::redeem
