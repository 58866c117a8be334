/*
 * Drives a BatchWriter from several threads and checks how it groups, refuses, fails and drains
 * batches. Most tests pass it a commit function that blocks on a shared future: the test waits
 * until the writer is inside its first commit, queues more batches behind it, looks at the result,
 * then opens the gate. Submit() blocks its caller until the batch is settled, so each batch that
 * has to wait is submitted through std::async. The gate must be opened before those futures are
 * read, or the test would hang.
 */
#include "server/logs/BatchWriter.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace server::logs {
namespace {

// The size is fixed at 100 bytes whatever the record count, so the byte budget test can count in
// whole batches.
LogBatch MakeBatch(int records) {
  LogBatch b;
  b.records.resize(static_cast<size_t>(records));
  b.bytes = 100;
  return b;
}

// A commit function the test holds shut until it opens it, recording each group it got.
struct GatedCommit {
  // Fulfilled by the first commit only, because a second set_value() on the same promise throws.
  std::promise<void> entered;
  std::shared_future<void> open;
  std::mutex mutex;
  std::vector<size_t> groups;
  bool fail = false;
  bool first = true;

  BatchWriter::CommitFn Fn() {
    return [this](const std::vector<const LogBatch*>& batches) {
      bool isFirst = false;
      {
        std::lock_guard lock(mutex);
        // Returns the old value and clears the flag in one step, so the first call sees true and
        // later calls see false.
        isFirst = std::exchange(first, false);
      }
      if (isFirst) entered.set_value();
      // Waits without holding the mutex. Once the future is ready it stays ready, so later commits
      // pass straight through.
      open.wait();
      std::lock_guard lock(mutex);
      // The group is recorded before the failure check, so a commit that throws is still listed.
      groups.push_back(batches.size());
      if (fail) throw std::runtime_error("disk full");
      std::vector<StoreCounts> counts;
      // One result per batch, in the order received: every record counts as stored and none as a
      // duplicate. The record count is how a test tells which batch a result belongs to.
      for (const LogBatch* b : batches) counts.push_back({b->records.size(), 0});
      return counts;
    };
  }
};

TEST(BatchWriter, RefusesWhenFullAndCommitsWaitingBatchesTogether) {
  std::promise<void> opener;
  GatedCommit commit;
  commit.open = opener.get_future().share();
  BatchWriterOptions options;
  // The batch inside the commit no longer counts as queued: batch 1 is being committed, batches 2
  // and 3 fill both places, and a fourth finds no room.
  options.maxQueuedBatches = 2;
  BatchWriter writer(commit.Fn(), options);

  auto first = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(3)); });
  commit.entered.get_future().wait();  // the writer holds batch 1 in its commit
  auto second = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(4)); });
  auto third = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(5)); });
  while (writer.QueuedBatches() < 2) std::this_thread::yield();

  // Safe to call on the test thread although the gate is shut, since a full queue answers at once
  // instead of blocking.
  SubmitResult refused = writer.Submit(MakeBatch(6));
  EXPECT_EQ(refused.status, SubmitStatus::QueueFull);

  opener.set_value();
  EXPECT_EQ(first.get().status, SubmitStatus::Stored);
  SubmitResult r2 = second.get(), r3 = third.get();
  EXPECT_EQ(r2.status, SubmitStatus::Stored);
  // The counts 4 and 5 match the sizes submitted, so each caller got its own result out of the
  // shared commit.
  EXPECT_EQ(r2.counts.stored, 4u);
  EXPECT_EQ(r3.counts.stored, 5u);
  writer.Stop();
  // Batch 1 alone, then the two that waited in one transaction; the refused one never.
  EXPECT_EQ(commit.groups, (std::vector<size_t>{1, 2}));
}

TEST(BatchWriter, StopCommitsWhatIsQueuedAndRefusesLaterBatches) {
  std::promise<void> opener;
  GatedCommit commit;
  commit.open = opener.get_future().share();
  BatchWriterOptions options;
  options.maxQueuedBatches = 1;  // so a probe before Stop() is refused at once, never queued
  BatchWriter writer(commit.Fn(), options);
  auto first = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(1)); });
  commit.entered.get_future().wait();
  auto queued = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(2)); });
  while (writer.QueuedBatches() < 1) std::this_thread::yield();

  // Runs on its own thread because Stop() cannot return while the first commit is held at the
  // gate.
  auto stopping = std::async(std::launch::async, [&] { writer.Stop(); });
  // Stop() marks the writer stopping before it joins; a batch arriving now is refused.
  SubmitResult late;
  // The stopping thread may not have run yet, so the probe repeats. Until then the queue of one is
  // full and the answer is QueueFull; once Stop() has marked the writer it becomes Stopping.
  do {
    late = writer.Submit(MakeBatch(1));
    ASSERT_NE(late.status, SubmitStatus::Stored);
  } while (late.status != SubmitStatus::Stopping);
  opener.set_value();
  stopping.get();
  EXPECT_EQ(first.get().status, SubmitStatus::Stored);
  EXPECT_EQ(queued.get().status, SubmitStatus::Stored);
  EXPECT_EQ(writer.Submit(MakeBatch(1)).status, SubmitStatus::Stopping);
}

TEST(BatchWriter, AFailedCommitFailsEveryBatchInIt) {
  std::promise<void> opener;
  // The gate is open from the start, so Submit() can run on the test thread.
  opener.set_value();
  GatedCommit commit;
  commit.open = opener.get_future().share();
  commit.fail = true;
  BatchWriter writer(commit.Fn(), {});
  EXPECT_EQ(writer.Submit(MakeBatch(2)).status, SubmitStatus::Failed);
  EXPECT_EQ(writer.QueuedBatches(), 0u);
}

TEST(BatchWriter, ByteBudgetRefusesWhenOtherBatchesHoldIt) {
  std::promise<void> opener;
  GatedCommit commit;
  commit.open = opener.get_future().share();
  BatchWriterOptions options;
  options.maxQueuedBytes = 150;  // one 100-byte batch fits, two do not
  BatchWriter writer(commit.Fn(), options);
  auto first = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(1)); });
  commit.entered.get_future().wait();
  // Accepted while batch 1 is in its commit, so the budget covers just the bytes still waiting.
  // With 100 of 150 bytes used, the next batch would need 200 and is refused.
  auto second = std::async(std::launch::async, [&] { return writer.Submit(MakeBatch(1)); });
  while (writer.QueuedBatches() < 1) std::this_thread::yield();
  EXPECT_EQ(writer.Submit(MakeBatch(1)).status, SubmitStatus::QueueFull);
  opener.set_value();
  EXPECT_EQ(first.get().status, SubmitStatus::Stored);
  EXPECT_EQ(second.get().status, SubmitStatus::Stored);
}

TEST(BatchWriter, UpkeepRunsOnTheWriterThreadWhenNoBatchComes) {
  std::atomic<int> idle{0};
  std::thread::id upkeepThread, commitThread;
  BatchWriter writer(
      [&](const std::vector<const LogBatch*>& batches) {
        commitThread = std::this_thread::get_id();
        return std::vector<StoreCounts>(batches.size());
      },
      {}, [&] {
        upkeepThread = std::this_thread::get_id();
        ++idle;
      },
      std::chrono::milliseconds(20));
  // Waits at most about 5 seconds (500 times 10 ms) for two upkeep runs, which are due every 20
  // ms.
  for (int i = 0; i < 500 && idle < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(idle.load(), 2) << "retention must not wait for the next upload";
  EXPECT_EQ(writer.Submit(MakeBatch(1)).status, SubmitStatus::Stored);
  // The two thread ids are plain variables written by the writer thread, so they are compared only
  // after Stop() has joined it.
  writer.Stop();
  EXPECT_EQ(upkeepThread, commitThread);
}

}  // namespace
}  // namespace server::logs
