// A writer process is killed with SIGKILL at random moments while it saves over and over; after
// every kill the store must open cleanly and hold at least the last value the writer reported
// saved, with the keys of one save all from the same save.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/files/TempFolder.h"

namespace engine {
namespace {

constexpr int kMaxWritesPerChild = 100000;

// Runs in the forked child: continues the counter from what the file holds and reports every
// counter value whose Save() returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  Log::SetStderrEnabled(false);
  Prefs prefs(file);
  int counter = prefs.GetInt("counter", 0);
  for (int i = 0; i < kMaxWritesPerChild; ++i) {
    ++counter;
    prefs.SetInt("counter", counter);
    prefs.SetFloat("half", static_cast<float>(counter) / 2.0f);
    prefs.SetString("text", "value-" + std::to_string(counter) + std::string(counter % 700, '.'));
    if (counter % 2 == 0) {
      prefs.SetInt("even", counter);
    } else {
      prefs.DeleteKey("even");
    }
    if (!prefs.Save()) _exit(3);
    if (write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(4);
  }
  _exit(0);
}

TEST(PrefsCrash, EverySaveThatReturnedSurvivesSigkill) {
  Log::SetStderrEnabled(false);
  test::TempFolder folder;
  const std::filesystem::path file = folder / "prefs.db";
  std::mt19937 random(20261223);
  constexpr int kKills = 60;
  int lastReported = 0;
  int killsDuringWrites = 0;

  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(file, fds[1]);
    }
    close(fds[1]);

    // Let the writer complete a random number of saves, then kill it a random few microseconds
    // later: sometimes while opening, mostly in the middle of a transaction or its fsync.
    int wantReports = std::uniform_int_distribution<int>(0, 12)(random);
    for (int got = 0; got < wantReports;) {
      int value = 0;
      ssize_t n = read(fds[0], &value, sizeof value);
      if (n < 0 && errno == EINTR) continue;
      ASSERT_EQ(n, static_cast<ssize_t>(sizeof value)) << "writer stopped early in round " << round;
      lastReported = value;
      ++got;
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 1500)(random));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with status " << WEXITSTATUS(status);
    // Reports written just before the kill are still in the pipe; they were saved too.
    int value = 0;
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) lastReported = value;
    close(fds[0]);

    LogCapture capture;
    Prefs prefs(file);
    ASSERT_TRUE(prefs.IsPersistent()) << "round " << round;
    EXPECT_FALSE(capture.Contains("not a readable database")) << "round " << round;
    int counter = prefs.GetInt("counter", 0);
    ASSERT_GE(counter, lastReported) << "a returned save was lost in round " << round;
    if (counter > lastReported) ++killsDuringWrites;
    // The four keys of one save come from one transaction.
    if (counter > 0) {
      EXPECT_EQ(prefs.GetFloat("half", -1.0f), static_cast<float>(counter) / 2.0f) << "round " << round;
      EXPECT_EQ(prefs.GetString("text"),
                "value-" + std::to_string(counter) + std::string(counter % 700, '.'));
    }
    EXPECT_EQ(prefs.HasKey("even"), counter > 0 && counter % 2 == 0) << "round " << round;
  }
  EXPECT_GT(lastReported, kKills);
  std::vector<std::string> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      leftovers.push_back(entry.path().string());
  }
  EXPECT_TRUE(leftovers.empty()) << leftovers.front();
  RecordProperty("killsAfterAnUnreportedCommit", killsDuringWrites);
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
