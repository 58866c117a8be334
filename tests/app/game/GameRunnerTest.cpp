// Runs the built game executable end to end.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A fresh folder per run, so no run reads another's saved progress or the user's own.
struct Folders {
  std::vector<std::string> made;
  ~Folders() {
    std::error_code ignored;
    for (const auto& f : made) std::filesystem::remove_all(f, ignored);
  }
} folders;

std::string FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tp_game_runner_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return "/nonexistent";
  folders.made.push_back(pattern);
  return pattern;
}

int RunGame(const std::string& args) {
  // XDG_DATA_HOME points the default data folder into a fresh one too.
  const std::string command = "XDG_DATA_HOME='" + FreshFolder() + "' '" + std::string(GAME_EXECUTABLE) +
                              "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameRunner, HeadlessRunOf120FramesExitsZero) {
  EXPECT_EQ(RunGame("--headless --frames 120"), 0);
  EXPECT_EQ(RunGame("--headless --frames 30 --dt 0.05 --seed 7 --data-dir " + FreshFolder() + " --scene demo"), 0);
}

TEST(GameRunner, AStartSceneThatCannotLoadExitsOne) {
  EXPECT_EQ(RunGame("--headless --frames 5 --scene no_such_scene"), 1);
}

TEST(GameRunner, BadCommandLinesExitTwo) {
  for (const char* args : {"--headless --frames 120 --bogus", "--headless", "--headless --frames x",
                           "--headless --frames 5 --dt 0", "stray"}) {
    EXPECT_EQ(RunGame(args), 2) << args;
  }
}

}  // namespace
