#pragma once
// A bounded queue of batches in front of one writer thread. The writer takes every batch
// waiting (up to a cap), commits them in one transaction (group commit) and only then wakes
// their submitters, so an upload is answered only once its records are durable.
//
// Submit() blocks its caller (an HTTP handler thread) until then. A full queue is refused at
// once and nothing of that batch is kept. Stop() refuses new batches, commits every batch
// already queued and joins the thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "server/common/RepeatedLog.h"
#include "server/logs/LogBatch.h"
#include "server/logs/LogStore.h"

namespace server::logs {

struct BatchWriterOptions {
  size_t maxQueuedBatches = 64;
  size_t maxQueuedBytes = 64u << 20;
  size_t maxBatchesPerCommit = 64;
};

enum class SubmitStatus { Stored, QueueFull, Stopping, Failed };

struct SubmitResult {
  SubmitStatus status = SubmitStatus::Failed;
  StoreCounts counts;
};

class BatchWriter {
 public:
  // `commit` stores a group of batches in one transaction, returns the counts of each batch
  // and throws when it cannot; it is called on the writer thread only.
  using CommitFn = std::function<std::vector<StoreCounts>(const std::vector<const LogBatch*>&)>;

  // `idle` (optional) runs on the writer thread after `idleEvery` without a batch, for upkeep
  // that must not wait for the next upload (retention).
  BatchWriter(CommitFn commit, BatchWriterOptions options, std::function<void()> idle = {},
              std::chrono::milliseconds idleEvery = std::chrono::minutes(10));
  ~BatchWriter();
  BatchWriter(const BatchWriter&) = delete;
  BatchWriter& operator=(const BatchWriter&) = delete;

  SubmitResult Submit(LogBatch batch);
  void Stop();

  size_t QueuedBatches() const;
  size_t QueuedBytes() const;

 private:
  struct Pending {
    LogBatch batch;
    std::promise<SubmitResult> done;
  };
  void Run();

  CommitFn _commit;
  BatchWriterOptions _options;
  std::function<void()> _idle;
  std::chrono::milliseconds _idleEvery;
  RepeatedLog _log;  // a failing store fails every group
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Pending> _queue;
  size_t _queuedBytes = 0;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace server::logs
