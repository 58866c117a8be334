/*
 * Stores redeem submissions and prize orders so that a repeated request gets the first answer
 * instead of a second row. A write first claims the request's digest, then inserts the row, stores
 * the answer built from its id and links the claim to it, all in one transaction. PostgreSQL
 * submissions, and prize orders on either database, each use a retried transaction of their own;
 * SQLite submissions are committed in groups. Every database operation borrows a connection
 * through a lease, which returns it to a shared pool or marks it for reopening.
 */
#include "server/redeem/SubmissionStore.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "server/common/JsonLog.h"
#include "server/redeem/EmailPattern.h"

namespace server::redeem {
namespace {

const std::vector<Migration>& Migrations() {
  // Each entry holds a version, the SQLite script and the PostgreSQL script, and both scripts must
  // define the same columns. The partial unique index allows one pending row per game, device,
  // currency and item; rows with another status do not take part. The unique review and order ids
  // may be NULL on many rows at once, which declined submissions and freshly inserted rows rely
  // on.
  static const std::vector<Migration> migrations = {
      {1,
       R"(CREATE TABLE submissions (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            received_at INTEGER NOT NULL,
            game_id TEXT NOT NULL, package_name TEXT NOT NULL, system TEXT NOT NULL,
            device_id TEXT NOT NULL, idfa TEXT NOT NULL,
            account TEXT NOT NULL, email TEXT NOT NULL,
            item_name TEXT NOT NULL, item_currency TEXT NOT NULL,
            item_value REAL NOT NULL, amount REAL NOT NULL,
            achievement TEXT NOT NULL,
            status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '',
            review_id TEXT, answer TEXT NOT NULL DEFAULT '',
            request_digest TEXT NOT NULL, decided_at INTEGER);
          CREATE UNIQUE INDEX submissions_one_pending
            ON submissions (game_id, device_id, item_currency, item_name) WHERE status = 'pending';
          CREATE UNIQUE INDEX submissions_review_id ON submissions (review_id);
          CREATE INDEX submissions_status ON submissions (status, id);
          CREATE TABLE submission_requests (
            digest TEXT PRIMARY KEY, submission_id INTEGER, received_at INTEGER NOT NULL);)",
       R"(CREATE TABLE submissions (
            id BIGSERIAL PRIMARY KEY,
            received_at BIGINT NOT NULL,
            game_id TEXT NOT NULL, package_name TEXT NOT NULL, system TEXT NOT NULL,
            device_id TEXT NOT NULL, idfa TEXT NOT NULL,
            account TEXT NOT NULL, email TEXT NOT NULL,
            item_name TEXT NOT NULL, item_currency TEXT NOT NULL,
            item_value DOUBLE PRECISION NOT NULL, amount DOUBLE PRECISION NOT NULL,
            achievement TEXT NOT NULL,
            status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '',
            review_id TEXT, answer TEXT NOT NULL DEFAULT '',
            request_digest TEXT NOT NULL, decided_at BIGINT);
          CREATE UNIQUE INDEX submissions_one_pending
            ON submissions (game_id, device_id, item_currency, item_name) WHERE status = 'pending';
          CREATE UNIQUE INDEX submissions_review_id ON submissions (review_id);
          CREATE INDEX submissions_status ON submissions (status, id);
          CREATE TABLE submission_requests (
            digest TEXT PRIMARY KEY, submission_id BIGINT, received_at BIGINT NOT NULL);)"},
      {2,
       R"(CREATE TABLE prize_orders (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            received_at INTEGER NOT NULL,
            game_id TEXT NOT NULL, package_name TEXT NOT NULL, system TEXT NOT NULL,
            device_id TEXT NOT NULL, idfa TEXT NOT NULL,
            prize_id INTEGER NOT NULL, prize_name TEXT NOT NULL, currency TEXT NOT NULL, balance REAL NOT NULL,
            name TEXT NOT NULL, phone_number TEXT NOT NULL, email TEXT NOT NULL,
            address_line1 TEXT NOT NULL, address_line2 TEXT NOT NULL, city TEXT NOT NULL,
            order_id TEXT, answer TEXT NOT NULL DEFAULT '', request_digest TEXT NOT NULL);
          CREATE UNIQUE INDEX prize_orders_order_id ON prize_orders (order_id);
          CREATE TABLE prize_order_requests (
            digest TEXT PRIMARY KEY, order_id INTEGER, received_at INTEGER NOT NULL);)",
       R"(CREATE TABLE prize_orders (
            id BIGSERIAL PRIMARY KEY,
            received_at BIGINT NOT NULL,
            game_id TEXT NOT NULL, package_name TEXT NOT NULL, system TEXT NOT NULL,
            device_id TEXT NOT NULL, idfa TEXT NOT NULL,
            prize_id BIGINT NOT NULL, prize_name TEXT NOT NULL, currency TEXT NOT NULL,
            balance DOUBLE PRECISION NOT NULL,
            name TEXT NOT NULL, phone_number TEXT NOT NULL, email TEXT NOT NULL,
            address_line1 TEXT NOT NULL, address_line2 TEXT NOT NULL, city TEXT NOT NULL,
            order_id TEXT, answer TEXT NOT NULL DEFAULT '', request_digest TEXT NOT NULL);
          CREATE UNIQUE INDEX prize_orders_order_id ON prize_orders (order_id);
          CREATE TABLE prize_order_requests (
            digest TEXT PRIMARY KEY, order_id BIGINT, received_at BIGINT NOT NULL);)"},
  };
  return migrations;
}

// The order is a contract with ToRecord(), which reads by position from 0 (id) to 18 (decided_at).
// A column added in the middle shifts every index after it.
constexpr const char* kColumns =
    "id, received_at, game_id, package_name, system, device_id, idfa, account, email, item_name, "
    "item_currency, "
    "item_value, amount, achievement, status, reason, review_id, answer, decided_at";

SubmissionRecord ToRecord(const DbRow& row) {
  // Turns a NULL column into an empty string, which suits text such as the review id of a declined
  // row. The numeric conversions would throw on an empty string; they depend on the NOT NULL
  // constraints and the primary key.
  auto text = [&](size_t i) { return row[i] ? *row[i] : std::string(); };
  SubmissionRecord r;
  r.id = std::stoll(text(0));
  r.receivedAtMicros = std::stoll(text(1));
  r.gameId = text(2);
  r.packageName = text(3);
  r.system = text(4);
  r.deviceId = text(5);
  r.idfa = text(6);
  r.account = text(7);
  r.email = text(8);
  r.itemName = text(9);
  r.itemCurrency = text(10);
  r.itemValue = std::stod(text(11));
  r.amount = std::stod(text(12));
  r.achievementJson = text(13);
  r.status = text(14);
  r.reason = text(15);
  r.reviewId = text(16);
  r.answer = text(17);
  // NULL until Decide() has run, so the record then keeps its default instead of a converted
  // value.
  if (row[18]) r.decidedAtMicros = std::stoll(*row[18]);
  return r;
}

// Seconds of the acceptance followed by the row id, so ids sort by time and never collide.
std::string ReviewId(int64_t seconds, int64_t id) {
  // Second 1700000000 and row 42 give "1700000000000042": ten digits of time, then the id padded
  // to six. An id above 999999 is printed in full and makes the text longer.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld%06lld", static_cast<long long>(seconds),
                static_cast<long long>(id));
  return digits;
}

}  // namespace

// Returns the first rule that fails, so a request with a bad account and too small an amount is
// declined for the account. An amount equal to the item's value passes. The rule about a
// submission already pending is not tested here: Apply() learns it from the unique index.
std::optional<std::string_view> ScreenSubmission(const SubmitRequest& request) {
  if (!MatchesEmailPattern(request.account)) return kDeclineAccount;
  if (!MatchesEmailPattern(request.email)) return kDeclineEmail;
  if (request.amount < request.itemValue) return kDeclineAmount;
  return std::nullopt;
}

// Holds one pooled connection for a scope. The destructor hands back whatever is left: an intact
// connection becomes idle again, while after Drop() it hands back null, which Release() takes as a
// slot to reopen. The size of the pool is therefore preserved on both paths.
class SubmissionStore::Lease {
 public:
  explicit Lease(SubmissionStore& store) : _store(store), _db(store.Acquire()) {}
  ~Lease() { _store.Release(std::move(_db)); }
  Database& operator*() { return *_db; }
  Database* operator->() { return _db.get(); }
  // The connection failed in a way that may have left it unusable: close it.
  void Drop() { _db.reset(); }

 private:
  SubmissionStore& _store;
  std::unique_ptr<Database> _db;
};

// The first connection creates and migrates the schema before the others open, since those require
// the database to exist already. A window of 600 seconds is kept as 600000000 microseconds.
SubmissionStore::SubmissionStore(const std::string& url, int connections, int64_t duplicateWindowSeconds)
    : _url(url), _windowMicros(duplicateWindowSeconds * 1000000) {
  auto first = Database::Open(url);
  first->Migrate(Migrations());
  _sqlite = first->Dialect() == DbDialect::Sqlite;
  // With one connection, each lease on SQLite excludes the others, so reads and writes alike wait
  // for their turn.
  if (_sqlite) connections = 1;
  _idle.push_back(std::move(first));
  // Starts at 1 because the migrated connection already fills the first slot.
  for (int i = 1; i < connections; ++i) _idle.push_back(Database::Open(url, Database::OpenMode::MustExist));
}

SubmissionStore::~SubmissionStore() = default;

std::unique_ptr<Database> SubmissionStore::Acquire() {
  std::unique_lock lock(_mutex);
  // A slot is either an idle connection or a count in _broken, meaning one that still has to be
  // opened. The wait ends when one of the two is there, so a pool whose connections were all
  // dropped can recover and does not block for good.
  _available.wait(lock, [this] { return !_idle.empty() || _broken > 0; });
  if (!_idle.empty()) {
    auto db = std::move(_idle.back());
    _idle.pop_back();
    return db;
  }
  // Takes the slot while the lock is held, so that no two threads reopen the same one, and then
  // opens without the lock so that a slow connect does not hold up other callers.
  --_broken;
  lock.unlock();
  try {
    return Database::Open(_url, Database::OpenMode::MustExist);
  } catch (...) {
    std::lock_guard relock(_mutex);
    // The failed attempt gives its slot back, otherwise the pool would shrink with each outage.
    // One waiter is woken to make its own attempt, and this caller gets the error.
    ++_broken;
    _available.notify_one();
    throw;
  }
}

void SubmissionStore::Release(std::unique_ptr<Database> db) {
  // Declared outside the locked block so that the discarded connections are closed after the mutex
  // is released.
  std::vector<std::unique_ptr<Database>> stale;
  {
    std::lock_guard lock(_mutex);
    if (db) {
      _idle.push_back(std::move(db));
    } else {
      // A failed connection usually means the server restarted or dropped every session:
      // the idle ones are reopened as well rather than failing one request each.
      _broken += 1 + static_cast<int>(_idle.size());
      // With two connections lent out, five idle and one returned as null, _broken grows by 6 and
      // the idle list is emptied. The two still lent out return on their own, which again adds up
      // to eight.
      stale.swap(_idle);
    }
  }
  // Several slots can become available at once, so every waiter is woken to look again.
  _available.notify_all();
}

// A live claim of another transaction makes the claim wait for it (PostgreSQL) or cannot exist
// (SQLite writers take turns), so exactly one copy of a request gets past it. The table and
// column names are the store's own constants.
bool SubmissionStore::ClaimDigest(Database& db, const char* requests, const char* idColumn,
                                  const std::string& digest, int64_t nowMicros) {
  const std::string table(requests), column(idColumn);
  // The statement changes one row when the digest is new or its claim has expired, and none when
  // the claim is recent; zero therefore means a duplicate. With a 600 s window and a claim made at
  // second 1000, a copy at 1599 compares 1000 <= 999 and is a repeat, while one at 1600 compares
  // 1000 <= 1000 and claims anew. Renewal clears the linked id, which the caller must fill in
  // again. Identifiers cannot be bound as parameters, so only the values are.
  return db.Execute("INSERT INTO " + table + " (digest, " + column + ", received_at) VALUES (?, NULL, ?) " +
                        "ON CONFLICT (digest) DO UPDATE SET " + column +
                        " = NULL, received_at = excluded.received_at WHERE " + table + ".received_at <= ?",
                    {digest, nowMicros, nowMicros - _windowMicros}) != 0;
}

// Runs the body in a transaction and commits unless it reports a duplicate. The body may run up to
// four times, so it must have no effect outside the database. Only DbError is retried; another
// exception leaves at once, and its connection goes back to the pool.
template <class Body>
auto SubmissionStore::Transact(const char* retried, Body&& apply) {
  constexpr int kAttempts = 4;
  for (int attempt = 1;; ++attempt) {
    // Leased anew for each attempt. The transaction is declared after it and so ends first, while
    // its connection still exists.
    Lease db(*this);
    try {
      DbTransaction tx(*db);
      auto outcome = apply(*db);
      if (outcome.duplicate) return outcome;  // rolls back: nothing was written
      tx.Commit();
      ++_commits;
      return outcome;
    } catch (const DbError& e) {
      // Deadlocks, serialisation failures and lost connections are worth another try: a copy
      // that did commit before the failure is then found by its claim.
      db.Drop();
      // The fourth failure is passed on to the caller, and the request handlers turn it into a
      // 503. Earlier ones retry without a pause.
      if (attempt >= kAttempts) throw;
      JsonLog::Warn(retried, {{"attempt", attempt}, {"error", e.what()}});
    }
  }
}

// Works inside the caller's transaction and leaves the commit to it, which lets Transact() and
// RunGroup() share it. The claim, the row, the answer and the link have to become visible
// together: a claim committed alone would leave later copies with no answer to read.
SubmitOutcome SubmissionStore::Apply(Database& db, const SubmitRequest& request, const std::string& digest,
                                     int64_t nowMicros) {
  if (!ClaimDigest(db, "submission_requests", "submission_id", digest, nowMicros)) {
    // Nothing was written: the first answer is all there is to give.
    auto rows = db.Query(
        "SELECT s.id, s.status, s.answer FROM submission_requests r JOIN submissions s ON s.id = "
        "r.submission_id "
        "WHERE r.digest = ?",
        {digest});
    if (rows.empty() || !rows[0][0] || !rows[0][2]) throw DbError("request claim without its submission");
    SubmitOutcome first;
    first.submissionId = std::stoll(*rows[0][0]);
    // This is the status as it stands now, whereas the answer is the text stored at first. A
    // submission approved since then still repeats its original answer.
    first.status = rows[0][1].value_or("");
    first.answer = *rows[0][2];
    first.duplicate = true;
    return first;
  }

  std::optional<std::string_view> decline = ScreenSubmission(request);
  // The statement skips a conflicting row and returns no id instead of raising an error. In
  // PostgreSQL an error would abort the whole transaction and prevent the second insert below.
  auto insert = [&](std::string_view status, std::string_view reason) {
    return db.Query(
        "INSERT INTO submissions (received_at, game_id, package_name, system, device_id, idfa, account, "
        "email, "
        "item_name, item_currency, item_value, amount, achievement, status, reason, request_digest) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
        {nowMicros, request.gameId, request.packageName, request.system, request.deviceId, request.idfa,
         request.account, request.email, request.itemName, request.itemCurrency, request.itemValue,
         request.amount, request.achievementJson, std::string(status), std::string(reason), digest});
  };
  std::vector<DbRow> inserted = decline ? insert("declined", *decline) : insert("pending", "");
  if (!decline && inserted.empty()) {
    // The only unique rule a new row can break: this device already waits on this item.
    decline = kDeclinePending;
    // A declined row lies outside the partial index, so the conflict that stopped the pending one
    // does not apply to it. The refused attempt is still recorded, with its reason.
    inserted = insert("declined", *decline);
  }
  if (inserted.empty() || !inserted[0][0]) throw DbError("submission insert returned no id");

  SubmitOutcome outcome;
  // The review id contains the row id, which is known only after the insert. That is why the row
  // is written first and its answer is added by an update.
  outcome.submissionId = std::stoll(*inserted[0][0]);
  nlohmann::json answer;
  std::optional<std::string> reviewId;
  if (decline) {
    outcome.status = "declined";
    answer = {{"isSuccess", false}, {"msg", *decline}};
  } else {
    outcome.status = "pending";
    int64_t seconds = nowMicros / 1000000;
    reviewId = ReviewId(seconds, outcome.submissionId);
    answer = {{"isSuccess", true}, {"data", {{"reviewId", *reviewId}, {"timestamp", seconds}}}};
  }
  outcome.answer = answer.dump();
  // A declined submission keeps a NULL review id, because the unique index accepts many NULLs but
  // only one copy of a given text.
  db.Execute("UPDATE submissions SET review_id = ?, answer = ? WHERE id = ?",
             {reviewId ? DbValue(*reviewId) : DbValue(nullptr), outcome.answer, outcome.submissionId});
  // Completes the claim made at the start. From the commit on, a copy of the request follows this
  // id to the stored answer.
  db.Execute("UPDATE submission_requests SET submission_id = ? WHERE digest = ?",
             {outcome.submissionId, digest});
  return outcome;
}

SubmitOutcome SubmissionStore::Submit(const SubmitRequest& request, const std::string& digest,
                                      int64_t nowMicros) {
  // Grouping is for SQLite alone; PostgreSQL can run these transactions side by side on its pooled
  // connections.
  if (_sqlite) return SubmitGrouped(request, digest, nowMicros);
  return Transact("submission transaction retried",
                  [&](Database& db) { return Apply(db, request, digest, nowMicros); });
}

// SQLite has one writer and one disk flush per commit, so submissions that wait together are
// committed together: the first waiting thread becomes the leader, applies every queued
// submission in one transaction (each inside a savepoint, so one failure undoes only itself),
// commits once, and hands each its outcome. Nobody is answered before that commit.
SubmitOutcome SubmissionStore::SubmitGrouped(const SubmitRequest& request, const std::string& digest,
                                             int64_t nowMicros) {
  // The job lives on this thread's stack and points at the caller's arguments, while the queue and
  // the leader hold bare pointers to it. The function must therefore not return before the job is
  // marked done, and both ways out keep to that.
  GroupJob job{&request, &digest, nowMicros};
  std::unique_lock lock(_groupMutex);
  _groupQueue.push_back(&job);
  // A thread wakes either with its result or to take over as leader. In the second case its own
  // job is still queued, because a leader takes the entire queue and marks all it took.
  _groupWake.wait(lock, [&] { return job.done || !_groupLeader; });
  if (job.done) {
    if (job.error) std::rethrow_exception(job.error);
    return std::move(job.outcome);
  }
  _groupLeader = true;
  while (!job.done) {
    std::vector<GroupJob*> batch;
    // Taking the whole queue and releasing the lock lets new submissions gather during the
    // database work. Those arrivals form the next group, so groups grow with the load without a
    // timer.
    batch.swap(_groupQueue);
    lock.unlock();
    RunGroup(batch);
    lock.lock();
    _groupWake.notify_all();
  }
  // Leadership is given up under the lock and announced afterwards. Without this wake-up, jobs
  // queued during the last group would wait with nobody to run them.
  _groupLeader = false;
  _groupWake.notify_all();
  lock.unlock();
  if (job.error) std::rethrow_exception(job.error);
  return std::move(job.outcome);
}

// Fills in the outcome or error of every job, then marks them done. The group is not retried here
// as Transact() would do; a failed commit is reported to each caller. Two copies of a request in
// one group still resolve, because the second sees the first one's claim within the same
// transaction.
void SubmissionStore::RunGroup(std::vector<GroupJob*>& batch) {
  std::exception_ptr groupError;
  try {
    Lease db(*this);
    try {
      DbTransaction tx(*db);
      for (GroupJob* job : batch) {
        db->Execute("SAVEPOINT submission");
        try {
          job->outcome = Apply(*db, *job->request, *job->digest, job->nowMicros);
          db->Execute("RELEASE submission");
        } catch (const std::exception&) {
          // Only this submission fails (a 500 its client retries); the rest of the group stands.
          job->error = std::current_exception();
          // Rolling back to a savepoint undoes its work but keeps the savepoint open, so it is
          // released as well before the next job sets its own. If one of these statements throws,
          // the outer handler fails the entire group.
          db->Execute("ROLLBACK TO submission");
          db->Execute("RELEASE submission");
        }
      }
      tx.Commit();
      ++_commits;
    } catch (...) {
      db.Drop();
      throw;
    }
  } catch (...) {
    groupError = std::current_exception();  // nothing of the group is committed
  }
  // The done flags are written under the mutex the waiters use for their test, so no wake-up is
  // missed. A group error replaces the individual results: outcomes computed before a failed
  // commit must not reach a client.
  std::lock_guard lock(_groupMutex);
  for (GroupJob* job : batch) {
    if (groupError) job->error = groupError;
    job->done = true;
  }
}

// Reports failure as false and does not throw, including when no connection can be opened. An
// exception from the ping also drops the connection, so the next use starts from a reopened one.
bool SubmissionStore::Ping() {
  try {
    Lease db(*this);
    try {
      return db->Ping();
    } catch (...) {
      db.Drop();
      return false;
    }
  } catch (...) {
    return false;
  }
}

// Lists the newest rows first, up to the limit; an empty status means no filter. The clauses are
// appended in the same order as their parameters, since the placeholders are matched by position.
std::vector<SubmissionRecord> SubmissionStore::List(const std::string& status, int64_t limit) {
  Lease db(*this);
  std::string sql = std::string("SELECT ") + kColumns + " FROM submissions";
  std::vector<DbValue> params;
  if (!status.empty()) {
    sql += " WHERE status = ?";
    params.push_back(status);
  }
  sql += " ORDER BY id DESC LIMIT ?";
  params.push_back(limit);
  std::vector<SubmissionRecord> records;
  for (const DbRow& row : db->Query(sql, params)) records.push_back(ToRecord(row));
  return records;
}

std::optional<SubmissionRecord> SubmissionStore::Find(int64_t id) {
  Lease db(*this);
  auto rows = db->Query(std::string("SELECT ") + kColumns + " FROM submissions WHERE id = ?", {id});
  if (rows.empty()) return std::nullopt;
  return ToRecord(rows[0]);
}

// Returns an empty string on success and otherwise a message saying why nothing changed. The early
// returns leave the transaction uncommitted. Once the status is no longer pending, the row leaves
// the partial index and the device can submit for the same item again; the stored answer is not
// altered.
std::string SubmissionStore::Decide(int64_t id, bool approve, const std::string& note, int64_t nowMicros) {
  Lease db(*this);
  DbTransaction tx(*db);
  auto rows = db->Query("SELECT status FROM submissions WHERE id = ?", {id});
  if (rows.empty()) return "no submission " + std::to_string(id);
  std::string status = rows[0][0].value_or("");
  if (status != "pending")
    return "submission " + std::to_string(id) + " is " + status + ", only a pending one can be decided";
  // Tests the status again inside the update, because another connection may have decided the row
  // after it was read above. In that case no row changes and the first decision stands.
  int64_t changed = db->Execute(
      "UPDATE submissions SET status = ?, reason = ?, decided_at = ? WHERE id = ? AND status = 'pending'",
      {std::string(approve ? "approved" : "rejected"), note, nowMicros, id});
  if (changed != 1) return "submission " + std::to_string(id) + " was decided meanwhile";
  tx.Commit();
  return "";
}

// Uses its own transaction on both databases, without the grouping of submissions. No order is
// declined here: once the claim is won, the row is inserted as it was parsed.
PrizeOrderOutcome SubmissionStore::PlacePrizeOrder(const PrizeOrderRequest& request,
                                                   const std::string& digest, int64_t nowMicros) {
  return Transact("prize order transaction retried", [&](Database& db) {
    // The same claim as a submission's: one copy of a request gets past it, the others read its
    // answer.
    if (!ClaimDigest(db, "prize_order_requests", "order_id", digest, nowMicros)) {
      auto rows = db.Query(
          "SELECT o.id, o.answer FROM prize_order_requests r JOIN prize_orders o ON o.id = r.order_id "
          "WHERE r.digest = ?",
          {digest});
      // The claim and the order are committed together, so a live claim is expected to lead to an
      // order. If it does not, an error is raised in place of an empty answer, and Transact()
      // tries again.
      if (rows.empty() || !rows[0][0] || !rows[0][1]) throw DbError("request claim without its prize order");
      PrizeOrderOutcome first;
      first.orderId = std::stoll(*rows[0][0]);
      first.answer = *rows[0][1];
      first.duplicate = true;
      return first;
    }
    const PrizeOrderRequest& r = request;
    auto inserted = db.Query(
        "INSERT INTO prize_orders (received_at, game_id, package_name, system, device_id, idfa, prize_id, "
        "prize_name, currency, balance, name, phone_number, email, address_line1, address_line2, city, "
        "request_digest) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
        {nowMicros, r.gameId, r.packageName, r.system, r.deviceId, r.idfa, r.prizeId, r.prizeName, r.currency,
         r.balance, r.name, r.phoneNumber, r.email, r.addressLine1, r.addressLine2, r.city, digest});
    if (inserted.empty() || !inserted[0][0]) throw DbError("prize order insert returned no id");
    PrizeOrderOutcome outcome;
    outcome.orderId = std::stoll(*inserted[0][0]);
    const int64_t seconds = nowMicros / 1000000;
    // Order ids share the format of review ids: second 1700000000 and row 7 give
    // "1700000000000007". The client receives this text, while the outcome carries the plain row
    // id used for the log.
    const std::string orderId = ReviewId(seconds, outcome.orderId);
    outcome.answer =
        nlohmann::json{{"isSuccess", true}, {"data", {{"orderId", orderId}, {"timestamp", seconds}}}}.dump();
    db.Execute("UPDATE prize_orders SET order_id = ?, answer = ? WHERE id = ?",
               {orderId, outcome.answer, outcome.orderId});
    // Links the claim to the order in the same transaction, so that a later copy can be answered
    // through the join above.
    db.Execute("UPDATE prize_order_requests SET order_id = ? WHERE digest = ?", {outcome.orderId, digest});
    return outcome;
  });
}

std::vector<PrizeOrderRecord> SubmissionStore::ListPrizeOrders(int64_t limit) {
  Lease db(*this);
  auto rows = db->Query(
      "SELECT id, received_at, order_id, game_id, package_name, system, device_id, idfa, prize_id, "
      "prize_name, "
      "currency, balance, name, phone_number, email, address_line1, address_line2, city FROM prize_orders "
      "ORDER BY id DESC LIMIT ?",
      {limit});
  std::vector<PrizeOrderRecord> records;
  for (const DbRow& row : rows) {
    // Fields are read by their position in the select list above, 0 to 17, so the two must be
    // changed together. A NULL text column is returned as an empty string.
    auto text = [&](size_t i) { return row[i] ? *row[i] : std::string(); };
    PrizeOrderRecord o;
    o.id = std::stoll(text(0));
    o.receivedAtMicros = std::stoll(text(1));
    o.orderId = text(2);
    PrizeOrderRequest& r = o.request;
    r.gameId = text(3);
    r.packageName = text(4);
    r.system = text(5);
    r.deviceId = text(6);
    r.idfa = text(7);
    r.prizeId = std::stoll(text(8));
    r.prizeName = text(9);
    r.currency = text(10);
    r.balance = std::stod(text(11));
    r.name = text(12);
    r.phoneNumber = text(13);
    r.email = text(14);
    r.addressLine1 = text(15);
    r.addressLine2 = text(16);
    r.city = text(17);
    records.push_back(std::move(o));
  }
  return records;
}

int64_t SubmissionStore::CountPrizeOrders() {
  Lease db(*this);
  auto rows = db->Query("SELECT COUNT(*) FROM prize_orders");
  return rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
}

// Counts rows of every status, declined ones included. A missing or NULL result is read as 0.
int64_t SubmissionStore::Count() {
  Lease db(*this);
  auto rows = db->Query("SELECT COUNT(*) FROM submissions");
  return rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
}

}  // namespace server::redeem
