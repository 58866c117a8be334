// The game client. Headless: steps a fixed number of frames at a fixed dt and exits 0.
// Windowed: the same loop with the dt measured from the clock, until --frames are done or the
// process is asked to stop.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/components/GameComponents.h"
#include "app/game/LevelWatch.h"
#include "app/game/StartupProfile.h"
#include "app/game/replay/ReplayRunner.h"
#include "app/game/replay/ThrowawayFolder.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/files/ContentFolder.h"
#include "engine/files/DataFolder.h"
#include "engine/files/StreamingAssets.h"
#include "engine/input/DesktopHelpOverlay.h"
#include "engine/input/DeviceSensors.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/InputComponents.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowEvents.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/TagIDs.h"
#include "game/shell/controller/ControllerComponents.h"
#include "game/shell/services/ServicesComponents.h"
#include "game/toolkit/ToolkitComponents.h"
#include "platform/device/DeviceInfo.h"
#include "platform/store/PurchaseButton.h"
#include "reward/currency/RewardCurrencyComponents.h"
#include "reward/currency/collect/RewardCollectComponents.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelComponents.h"
#include "ui/PanelComponents.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
  g_stop = true;
}

constexpr int kExitUsage = 2;

// Release builds leave out the debug lines (every sprite and font loaded, the SDKs' details).
#ifdef NDEBUG
constexpr const char* kDefaultLogLevel = "info";
#else
constexpr const char* kDefaultLogLevel = "debug";
#endif

std::optional<engine::LogLevel> ParseLogLevel(const std::string& text) {
  for (auto level :
       {engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
    if (text == engine::LogLevelName(level)) return level;
  return std::nullopt;
}

void DeclareFlags(engine::CommandLine& cli) {
  cli.AddFlag("headless", "run without a window, at a fixed dt")
      .AddOption("frames", "N", "number of frames to run, then exit (required with --headless)")
      .AddOption("dt", "SECONDS", "fixed frame time of a headless run", "0.016666666666666666")
      .AddOption("seed", "N", "seed of the shared random generator (headless default 1)")
      .AddOption("data-dir", "DIR", "persistent data folder (preferences, saved files)")
      .AddOption("scene", "NAME",
                 "scene to start in: main (default), loading, still, gallery, sandbox, demo, props")
      .AddOption("log-file", "FILE", "also append the log to FILE")
      .AddOption("log-level", "LEVEL", "lowest level logged: debug, info, warning or error", kDefaultLogLevel)
      .AddOption("screenshot", "FILE", "write a PNG of the last frame to FILE")
      .AddOption("screenshot-every", "N DIR", "write DIR/frame_NNNNNN.png every N frames")
      .AddOption("replay", "FILE", "play the input script FILE against --level N (with --headless)")
      .AddOption("level", "N", "open level N (1 up) in a throwaway data folder; the level --replay plays",
                 "1")
      .AddFlag("expect-solved", "with --replay: exit 3 when the level was not solved")
      .AddFlag("watch", "with --level N: show the level alone and reload it whenever its files change")
      .AddFlag("profile-startup",
               "print the time to the first presented frame and the resident memory, then exit")
      .AddFlag("version", "print the build version")
      .AddFlag("help", "print this help");
}

// Windowed: real dt per frame, measured from the clock, and frames on demand (FramePacing): the
// loop sleeps in SDL's event wait while nothing changes; a posted job wakes it at once.
// `betweenFrames` (may be empty) runs before each step, outside the frame.
int RunWindowed(engine::Engine& engine, engine::Renderer& renderer, long long frames,
                const std::function<void()>& betweenFrames) {
  using Clock = std::chrono::steady_clock;
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != Uint32(-1)) {
    engine.Dispatcher().SetWakeup([wakeEvent] {
      SDL_Event event{};
      event.type = wakeEvent;
      SDL_PushEvent(&event);
    });
  }
  struct ClearWakeup {
    engine::Engine& e;
    ~ClearWakeup() { e.Dispatcher().SetWakeup({}); }
  } clearWakeup{engine};
  const auto displayFrame = std::chrono::duration<double>(1.0 / std::max(1, renderer.RefreshRate()));
  auto last = Clock::now();
  for (long long i = 0; (frames < 0 || i < frames) && !g_stop; ++i) {
    if (betweenFrames) betweenFrames();
    const double wait = engine::FramePacing::Wait(engine, renderer);
    if (!renderer.IsOpen()) {
      // No window to wait on (it failed to open): nothing but the clock paces the loop.
      std::this_thread::sleep_for(std::chrono::duration<double>(wait > 0.0 ? wait : displayFrame.count()));
    } else if (!engine::PumpWindowEvents(engine, &renderer, wait)) {
      break;
    }
    const auto now = Clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    // Vsync paces the presents; where it is not honoured (or a busy frame drew nothing), this
    // keeps the loop at the display's rate.
    if (renderer.LastFrameDrawn() || engine.WantsFrame())
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(displayFrame));
  }
  engine::Log::Info("Window closed after " + std::to_string(engine.GetTime().FrameCount()) + " steps, " +
                    std::to_string(renderer.FramesPresented()) + " frames presented");
  return 0;
}

int FinishWatch(engine::Renderer& renderer, const engine::CommandLine& cli) {
  if (cli.Has("screenshot") && !renderer.SaveScreenshot(cli.Get("screenshot"))) return 1;
  return 0;
}

int UsageError(const engine::CommandLine& cli, const std::string& message) {
  std::fprintf(stderr, "game: %s\n%s", message.c_str(), cli.Usage().c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  engine::CommandLine cli("game");
  DeclareFlags(cli);
  // --screenshot-every takes two values; the parser knows one, so the folder is taken out here.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string shotDir;
  for (size_t i = 0; i + 2 < args.size(); ++i) {
    if (args[i] == "--screenshot-every") {
      shotDir = args[i + 2];
      args.erase(args.begin() + long(i) + 2);
      break;
    }
  }
  if (!cli.Parse(args)) return UsageError(cli, cli.Error());
  if (cli.Has("screenshot-every") && shotDir.empty())
    return UsageError(cli, "--screenshot-every needs N and DIR");
  if (cli.Has("help")) {
    std::fputs(cli.Usage().c_str(), stdout);
    return 0;
  }
  if (cli.Has("version")) {
    std::printf("%s\n", platform::DeviceInfo::AppVersion().c_str());
    return 0;
  }
  if (!cli.Positional().empty()) return UsageError(cli, "unexpected argument " + cli.Positional()[0]);

  const bool headless = cli.Has("headless");
  const bool profileStartup = cli.Has("profile-startup");
  long long frames = -1;
  if (cli.Has("frames")) {
    auto n = cli.GetInt("frames");
    if (!n || *n < 0) return UsageError(cli, n ? "--frames must be 0 or more" : cli.Error());
    frames = *n;
  } else if (headless && !profileStartup && !cli.Has("replay")) {
    return UsageError(cli, "--headless needs --frames N");
  }
  // A headless run plays its sounds through SDL's silent driver (no sound card is probed).
  if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");

  auto dt = cli.GetDouble("dt");
  if (!dt || *dt <= 0.0) return UsageError(cli, dt ? "--dt must be above 0" : cli.Error());

  // --level N names a level of the content (1 up): the replay's, or the one the game opens on.
  int level = 1;
  const bool playLevel = cli.Has("level") && !cli.Has("replay");
  const bool watch = cli.Has("watch");
  if (watch && !playLevel) return UsageError(cli, "--watch needs --level N (and no --replay)");
  if (cli.Has("level")) {
    auto n = cli.GetInt("level");
    if (!n) return UsageError(cli, cli.Error());
    const size_t count = game::replay::LevelPrefabNames(engine::ContentFolder::Locate()).size();
    if (*n < 1 || static_cast<size_t>(*n) > count)
      return UsageError(cli, "--level " + std::to_string(*n) +
                                 ": there is no such level (the content has levels 1 to " +
                                 std::to_string(count) + ")");
    level = static_cast<int>(*n);
  }

  uint64_t seed = 1;
  if (cli.Has("seed")) {
    auto n = cli.GetInt("seed");
    if (!n) return UsageError(cli, cli.Error());
    seed = static_cast<uint64_t>(*n);
  } else if (!headless) {
    seed = std::random_device{}();
  }
  engine::Random::Seed(seed);

  const auto logLevel = ParseLogLevel(cli.Get("log-level"));
  if (!logLevel) return UsageError(cli, "--log-level must be debug, info, warning or error");
  engine::Log::SetMinLevel(*logLevel);
  if (cli.Has("log-file") && !engine::Log::SetFile(cli.Get("log-file")))
    engine::Log::Error("Cannot open the log file " + cli.Get("log-file"));

  // Files and preferences: the data folder (--data-dir or the default), the streaming assets and
  // the preference store inside the data folder. They are declared before the engine so that
  // they outlive every component that reads them during teardown.
  // A replay never touches saved progress: it plays in a temporary data folder of its own.
  // So does playing one level with --level N.
  std::optional<game::replay::ThrowawayFolder> replayFolder;
  if (cli.Has("replay") || playLevel) replayFolder.emplace();
  auto dataFolder = engine::DataFolder::Open(replayFolder ? replayFolder->Path()
                                                          : std::filesystem::path(cli.Get("data-dir")));
  if (!dataFolder) {
    std::fprintf(stderr, "game: %s\n", dataFolder.error().c_str());
    return 1;
  }
  engine::DataFolder::SetShared(&dataFolder.value());
  auto streamingAssets = engine::StreamingAssets::Locate();
  if (!streamingAssets) {
    std::fprintf(stderr, "game: %s\n", streamingAssets.error().c_str());
    return 1;
  }
  engine::StreamingAssets::SetShared(&streamingAssets.value());
  // The preference store opens once the loading screen is up (see below); it is declared here so
  // that it outlives the engine.
  std::optional<engine::Prefs> prefs;
  auto openPrefs = [&]() -> bool {
    const std::filesystem::path prefsFile = dataFolder->Path() / "prefs.sqlite";
    prefs.emplace(prefsFile);
    if (!prefs->IsPersistent()) {
      std::fprintf(stderr, "game: cannot open the preference store %s\n", prefsFile.string().c_str());
      return false;
    }
    engine::Prefs::SetShared(&*prefs);
    if (playLevel) prefs->SetInt(game::TagIDs::savedLevelNum, level);
    return true;
  };
  struct SharedReset {
    ~SharedReset() {
      engine::Prefs::SetShared(nullptr);
      engine::StreamingAssets::SetShared(nullptr);
      engine::DataFolder::SetShared(nullptr);
    }
  } sharedReset;

  engine::Engine engine;
  engine::RegisterTweenComponents();

  // Rendering: headless draws at the canvas size with the software renderer.
  engine::RenderOptions renderOptions;
  renderOptions.title = "Trick Puzzle";
  renderOptions.headless = headless;
  if (headless) {
    renderOptions.width = 1080;
    renderOptions.height = 1920;
    renderOptions.drawUnseenFrames = false;  // --screenshot redraws the last state itself
  }
  if (!cli.Get("data-dir").empty())
    renderOptions.settingsFile = std::filesystem::path(cli.Get("data-dir")) / "window.json";
  if (profileStartup) renderOptions.drawUnseenFrames = true;  // the first frame is the one measured
  auto& renderer = engine.AddSubsystem<engine::Renderer>(engine, renderOptions);
  if (profileStartup && !app::ProfileStartup(renderer, [] { g_stop = true; })) return 1;
  engine::InstallUi(engine);
  engine::TweenManager::Of(engine);
  // Physics, audio and effects come up with their first component; input listens from the
  // first frame so that no early key or touch is lost.
  engine::InstallEffects(engine);
  engine::GestureSystem::Of(engine);
  engine::DeviceSensors::Of(engine);
  engine::InstallDesktopHelp(engine);
  if (cli.Has("screenshot-every")) {
    auto every = cli.GetInt("screenshot-every");
    if (!every || *every <= 0) return UsageError(cli, "--screenshot-every needs a frame count above 0");
    renderer.ScreenshotEvery(int(*every), shotDir);
  }

  engine::Log::Info("Data folder: " + dataFolder->Path().string());
  engine::Log::Info("Content folder: " + engine::ContentFolder::Locate().string());

  // Scene files: content/scenes/NAME.json. Without --scene the game scene "main" starts, and the
  // loading screen ("loading": the game scene's own loading panel alone) is on screen before it:
  // reading and building the game scene, opening the preference store and registering the
  // content types take longer than drawing that screen, and the player sees the game start.
  engine::ContentLibrary& content = engine::ContentLibrary::Of(engine);
  content.InstallSceneLoader();
  const bool showLoadingScreen = !cli.Has("scene") && !cli.Has("replay") && !watch;
  if (showLoadingScreen) {
    app::RegisterLoadingScreenComponents();
    if (!content.LoadScene("loading")) return 1;  // the problems are in the log
    renderer.PresentStill();
    if (g_stop) return 0;  // the start-up profile has measured its first frame
  }
  // Component libraries register their types before the scene that uses them loads.
  app::RegisterGameComponents();
  if (!openPrefs()) return 1;
  if (cli.Has("replay")) {
    if (!headless) return UsageError(cli, "--replay needs --headless");
    game::replay::ReplayOptions replay{level, cli.Get("replay"), cli.Has("expect-solved"), *dt};
    const int result = game::replay::RunReplay(engine, replay);
    if (cli.Has("screenshot") && !renderer.SaveScreenshot(cli.Get("screenshot"))) return 1;
    return result;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (watch) {
    // The level alone in the level host scene; content problems show in the window.
    app::LevelWatch levelWatch(engine, level);
    levelWatch.Open();
    const auto start = std::chrono::steady_clock::now();
    auto poll = [&] {
      levelWatch.Poll(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    if (headless) {
      for (long long i = 0; (frames < 0 || i < frames) && !g_stop; ++i) {
        poll();
        engine.Step(*dt);
      }
      return FinishWatch(renderer, cli);
    }
    RunWindowed(engine, renderer, frames, poll);
    return FinishWatch(renderer, cli);
  }
  // Requests made while the scene loads (the server time, the SDKs' first calls) go out once the
  // first frame is on screen: opening the HTTP library and its thirty-odd dependencies would
  // otherwise delay that frame.
  engine::HttpClient::SetHeld(true);
  engine::HookId releaseRequests;
  releaseRequests = engine.AddHook(engine::FramePhase::EndOfFrame, [&releaseRequests](engine::Engine& e) {
    engine::HttpClient::SetHeld(false);
    e.RemoveHook(releaseRequests);
  });
  // The ads-and-analytics facade comes up before the game scene, whose ad service uses it; it
  // survives scene loads.
  engine.CreateGameObject("Orvel")->AddComponent<OrvelNS::Orvel>();
  const std::string scene = cli.Has("scene") ? cli.Get("scene") : std::string("main");
  engine::Log::Info("Start scene: " + scene);
  if (!content.LoadScene(scene)) return 1;  // the problems are in the log
  auto finish = [&](int result = 0) -> int {
    if (cli.Has("screenshot") && !renderer.SaveScreenshot(cli.Get("screenshot"))) return 1;
    return result;
  };

  if (headless) {
    for (long long i = 0; (frames < 0 || i < frames) && !g_stop; ++i) engine.Step(*dt);
    engine::Log::Info("Headless run finished after " + std::to_string(engine.GetTime().FrameCount()) +
                      " frames");
    return finish();
  }

  return finish(RunWindowed(engine, renderer, frames, {}));
}
