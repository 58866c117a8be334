/*
 * Passes batches from many submitting threads to one writer thread and brings each result back.
 * Submit queues a batch with a promise and blocks on its future; Run moves a group out of the
 * queue, commits it unlocked and fulfils the promises. One mutex guards the queue, its byte count
 * and the stop flag, so a batch is either queued before the stop and drained, or refused.
 */
#include "server/logs/BatchWriter.h"

#include "server/common/JsonLog.h"

namespace server::logs {

// The thread is the last member declared, so everything Run uses is constructed before it starts.
BatchWriter::BatchWriter(CommitFn commit, BatchWriterOptions options, std::function<void()> idle,
                         std::chrono::milliseconds idleEvery)
    : _commit(std::move(commit)),
      _options(options),
      _idle(std::move(idle)),
      _idleEvery(idleEvery),
      _thread([this] { Run(); }) {}

BatchWriter::~BatchWriter() { Stop(); }

SubmitResult BatchWriter::Submit(LogBatch batch) {
  std::future<SubmitResult> done;
  {
    std::lock_guard lock(_mutex);
    if (_stopping) return {SubmitStatus::Stopping, {}};
    // An empty queue always takes one batch, so a batch larger than the byte budget still
    // gets through when the writer is idle.
    if (_queue.size() >= _options.maxQueuedBatches ||
        (!_queue.empty() && _queuedBytes + batch.bytes > _options.maxQueuedBytes)) {
      // With a 64 MiB budget, 60 MiB queued plus a batch of 5 MiB is refused.
      return {SubmitStatus::QueueFull, {}};
    }
    _queuedBytes += batch.bytes;
    _queue.push_back(Pending{std::move(batch), {}});
    // The future is taken under the lock, as the writer may move the entry out once it is
    // released.
    done = _queue.back().done.get_future();
  }
  _wake.notify_one();
  return done.get();
}

void BatchWriter::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

size_t BatchWriter::QueuedBatches() const {
  std::lock_guard lock(_mutex);
  return _queue.size();
}

size_t BatchWriter::QueuedBytes() const {
  std::lock_guard lock(_mutex);
  return _queuedBytes;
}

void BatchWriter::Run() {
  while (true) {
    std::vector<Pending> group;
    {
      std::unique_lock lock(_mutex);
      bool woken = _wake.wait_for(lock, _idleEvery, [this] { return _stopping || !_queue.empty(); });
      if (!woken) {
        // Idle work runs unlocked, so submitters can still queue; the next wait checks the
        // predicate first and finds their batches at once.
        lock.unlock();
        if (_idle) _idle();
        continue;
      }
      if (_queue.empty()) return;  // stopping and drained
      while (!_queue.empty() && group.size() < _options.maxBatchesPerCommit) {
        // Bytes leave the budget here, before the commit, so a group being written no longer
        // counts against the limits.
        _queuedBytes -= _queue.front().batch.bytes;
        group.push_back(std::move(_queue.front()));
        _queue.pop_front();
      }
    }
    std::vector<const LogBatch*> batches;
    batches.reserve(group.size());
    // These pointers refer into group, which must not grow or shrink until the commit returns.
    for (const Pending& p : group) batches.push_back(&p.batch);
    try {
      std::vector<StoreCounts> counts = _commit(batches);
      for (size_t i = 0; i < group.size(); ++i) {
        group[i].done.set_value({SubmitStatus::Stored, i < counts.size() ? counts[i] : StoreCounts{}});
      }
    } catch (const std::exception& e) {
      _log.Error("log batch commit failed", {{"batches", group.size()}, {"error", e.what()}});
      // The group shares one commit, so its failure is reported to every submitter in it, and the
      // loop carries on with the next group.
      for (Pending& p : group) p.done.set_value({SubmitStatus::Failed, {}});
    }
  }
}

}  // namespace server::logs
