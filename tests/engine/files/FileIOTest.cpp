/*
 * Tests that replacing a file is all or nothing, even when the writer is killed halfway, and that
 * leftovers are cleaned up. A write goes to a temporary file beside the target and is then renamed
 * over it, so a reader finds either the old content or the new. The temporary's name carries the
 * writer's process id, which lets the cleanup tell abandoned files from those of running
 * processes.
 */
#include "engine/files/FileIO.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/engine/files/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

// Looks at the folder itself and not into subfolders. Each comparison adds 0 or 1.
size_t CountTemporaries(const std::filesystem::path& folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += entry.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

// A writer process replaces one file over and over with two contents of different sizes and is
// killed at random moments; the file must always hold one of them whole.
TEST(FileIO, AtomicWriteLeavesOldOrNewContentAfterSigkill) {
  TempFolder temp;
  const std::filesystem::path file = temp / "state.json";
  // The two contents differ in both letter and length, so a mixture or a cut-off file matches
  // neither.
  const std::string first(300 * 1024, 'a');
  const std::string second(170 * 1024 + 7, 'b');
  ASSERT_TRUE(WriteFileAtomic(file, "initial").ok());
  std::mt19937 random(7);
  int sawFirst = 0, sawSecond = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < 100000; ++i) {
        // _exit ends the child at once, without the exit handlers and buffered output it inherited
        // from the test process.
        if (!WriteFileAtomic(file, i % 2 == 0 ? first : second).ok()) _exit(3);
      }
      _exit(0);
    }
    usleep(std::uniform_int_distribution<useconds_t>(200, 8000)(random));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended by itself, through a failed write (3) or by finishing its loop (0), was
    // not signalled and fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto content = ReadTextFile(file);
    ASSERT_TRUE(content.ok()) << content.error();
    const std::string& got = content.value();
    // "initial" is allowed because a child may be killed before its first replacement is done.
    ASSERT_TRUE(got == "initial" || got == first || got == second)
        << "round " << round << ": mixed content of " << got.size() << " bytes";
    sawFirst += got == first;
    sawSecond += got == second;
  }
  EXPECT_GT(sawFirst + sawSecond, 0) << "the writer never got to replace the file";
  // Temporaries of the killed writers are cleared; the finished file is not touched.
  RemoveStaleTemporaryFiles(temp.Path());
  EXPECT_EQ(CountTemporaries(temp.Path()), 0u);
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(FileIO, FailedWriteKeepsTheOldFileAndNamesThePath) {
  TempFolder temp;
  ASSERT_TRUE(WriteFileAtomic(temp / "kept.txt", "old").ok());
  std::filesystem::create_directory(temp / "kept.txt.dir");
  // Renaming a file over a folder fails after the temporary was written: nothing may change.
  auto overFolder = WriteFileAtomic(temp / "kept.txt.dir", "new");
  ASSERT_FALSE(overFolder.ok());
  EXPECT_NE(overFolder.error().find((temp / "kept.txt.dir").string()), std::string::npos) << overFolder.error();
  EXPECT_TRUE(std::filesystem::is_directory(temp / "kept.txt.dir"));
  EXPECT_EQ(CountTemporaries(temp.Path()), 0u);

  // Here a plain file stands where a parent folder is needed, so the write must fail without
  // replacing that file.
  auto underFile = WriteFileAtomic(temp / "kept.txt" / "child", "new");
  ASSERT_FALSE(underFile.ok());
  EXPECT_NE(underFile.error().find((temp / "kept.txt" / "child").string()), std::string::npos);
  EXPECT_EQ(ReadTextFile(temp / "kept.txt").value(), "old");
}

TEST(FileIO, StaleTemporariesOfLiveProcessesStay) {
  TempFolder temp;
  const std::string mine = ".x.tmp-" + std::to_string(getpid()) + "-1";
  const std::string parentOfAll = ".y.tmp-1-1";  // pid 1 is always alive
  // This number is above the highest process id Linux can hand out, so its owner cannot be alive.
  const std::string dead = ".z.tmp-999999999-4";
  for (const std::string& name : {mine, parentOfAll, dead, std::string("plain.tmp-5-5"), std::string(".n.tmp-x-1")})
    ASSERT_TRUE(WriteFileAtomic(temp / name, "t").ok());
  // Only the dead one goes. "plain.tmp-5-5" lacks the leading dot and ".n.tmp-x-1" has no numeric
  // process id, so neither counts as a temporary.
  EXPECT_EQ(RemoveStaleTemporaryFiles(temp.Path()), 1u);
  EXPECT_FALSE(std::filesystem::exists(temp / dead));
  EXPECT_TRUE(std::filesystem::exists(temp / mine));
  EXPECT_TRUE(std::filesystem::exists(temp / parentOfAll));
  EXPECT_TRUE(std::filesystem::exists(temp / "plain.tmp-5-5"));
}

}  // namespace
}  // namespace engine
