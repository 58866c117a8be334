// Runs the built game executable end to end.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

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

// Runs the game and returns its exit code, its standard output and its log.
struct GameRun {
  int code = -1;
  std::string out;
  std::string log;
};
GameRun RunGameCapturing(const std::string& args) {
  const std::string logFile = FreshFolder() + "/game.log";
  const std::string command = "XDG_DATA_HOME='" + FreshFolder() + "' '" + std::string(GAME_EXECUTABLE) +
                              "' " + args + " 2>'" + logFile + "'";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  FILE* log = std::fopen(logFile.c_str(), "r");
  if (log) {
    while (std::fgets(buffer, sizeof buffer, log)) run.log += buffer;
    std::fclose(log);
  }
  return run;
}

TEST(GameRunner, VersionPrintsTheBuildVersionTheSettingsPanelShows) {
  const GameRun run = RunGameCapturing("--version");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, std::string(TP_APP_VERSION) + "\n");
}

TEST(GameRunner, ProfileStartupPrintsOneLineAfterTheFirstFrameAndExitsZero) {
  const std::regex line("startup: first frame [0-9]+\\.[0-9] ms, resident [0-9]+\\.[0-9] MiB\n");
  // Headless needs no frame count with the profile; a longer count still stops after one frame.
  for (const char* args : {"--headless --profile-startup", "--headless --frames 50 --profile-startup"}) {
    const GameRun run =
        RunGameCapturing(std::string(args) + " --log-level debug --data-dir " + FreshFolder());
    EXPECT_EQ(run.code, 0) << args << "\n" << run.log;
    EXPECT_TRUE(std::regex_match(run.out, line)) << args << ": " << run.out;
    // The first frame is the loading screen, put up before the game scene loads: it loads the
    // loading panel's sprites and nothing of the HUD or the level under it.
    std::vector<std::string> sprites;
    const std::regex sprite("Sprite loaded: .*/content/(\\S+)");
    for (std::sregex_iterator it(run.log.begin(), run.log.end(), sprite), end; it != end; ++it)
      sprites.push_back((*it)[1]);
    EXPECT_EQ(sprites, (std::vector<std::string>{"sprites/game/currency/gift_box_closed.svg",
                                                 "sprites/game/panels/loading_frame.svg",
                                                 "sprites/game/panels/loading_fill.svg"}))
        << args << "\n" << run.log;
    EXPECT_NE(run.log.find("Font opened: "), std::string::npos) << args;
  }
  // At info the start-up is quiet about each asset.
  const GameRun quiet =
      RunGameCapturing("--headless --profile-startup --log-level info --data-dir " + FreshFolder());
  EXPECT_EQ(quiet.code, 0) << quiet.log;
  EXPECT_EQ(quiet.log.find("[debug]"), std::string::npos) << quiet.log;
  EXPECT_NE(quiet.log.find("Content folder: "), std::string::npos) << quiet.log;
}

TEST(GameRunner, TheLoadingScreenIsTheGameScenesFirstPicture) {
  // What the game puts up before its scene loads must be exactly what that scene shows once
  // loaded, or the start would flicker.
  const std::string shots = FreshFolder();
  ASSERT_EQ(RunGame("--headless --scene loading --frames 0 --screenshot " + shots + "/loading.png"), 0);
  ASSERT_EQ(RunGame("--headless --scene main --frames 0 --screenshot " + shots + "/main.png"), 0);
  auto read = [](const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
  };
  const std::string loading = read(shots + "/loading.png"), game = read(shots + "/main.png");
  ASSERT_FALSE(loading.empty());
  EXPECT_TRUE(loading == game) << "the loading scene and the game scene's first frame differ";
}

TEST(GameRunner, HeadlessRunOf120FramesExitsZero) {
  EXPECT_EQ(RunGame("--headless --frames 120"), 0);
  EXPECT_EQ(
      RunGame("--headless --frames 30 --dt 0.05 --seed 7 --data-dir " + FreshFolder() + " --scene demo"), 0);
}

TEST(GameRunner, AStartSceneThatCannotLoadExitsOne) {
  EXPECT_EQ(RunGame("--headless --frames 5 --scene no_such_scene"), 1);
}

TEST(GameRunner, BadCommandLinesExitTwo) {
  for (const char* args :
       {"--headless --frames 120 --bogus", "--headless", "--headless --frames x",
        "--headless --frames 5 --dt 0", "--headless --frames 5 --log-level loud", "stray"}) {
    EXPECT_EQ(RunGame(args), 2) << args;
  }
}

TEST(GameRunner, LevelIsCheckedWithOrWithoutAReplay) {
  for (const char* args : {"--headless --frames 5 --level 0", "--headless --frames 5 --level 9999",
                           "--headless --frames 5 --level two", "--headless --level 0 --replay none.txt"}) {
    const GameRun run = RunGameCapturing(args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_NE(run.log.find("--level"), std::string::npos) << args << "\n" << run.log;
  }
  // A level that exists opens in a throwaway folder: the saved progress stays untouched.
  const std::string data = FreshFolder();
  EXPECT_EQ(RunGame("--headless --frames 5 --level 2 --data-dir " + data), 0);
  EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite"));
}

}  // namespace
