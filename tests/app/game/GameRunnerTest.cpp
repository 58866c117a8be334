// Runs the built game executable end to end.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

int RunGame(const std::string& args) {
  const std::string command = std::string("'") + GAME_EXECUTABLE + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameRunner, HeadlessRunOf120FramesExitsZero) {
  EXPECT_EQ(RunGame("--headless --frames 120"), 0);
  EXPECT_EQ(RunGame("--headless --frames 30 --dt 0.05 --seed 7 --data-dir /tmp --scene demo"), 0);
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
