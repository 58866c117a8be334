// Loads every scene and prefab of the content folder, or the one FILE given, and prints each
// problem as "file: /json/path: message". Exit 0 when all is well, 1 on any problem, 2 on a bad
// command line. Component libraries register here as they do in the game.
//   content-check [--content DIR] [FILE]

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/components/GameComponents.h"
#include "engine/core/CommandLine.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/ContentLibrary.h"

int main(int argc, char** argv) {
  engine::CommandLine cli("content-check");
  cli.AddOption("content", "DIR", "content folder to check, or FILE's (default: the game's content folder)")
      .AddFlag("version", "print the version")
      .AddFlag("help", "print this help");
  if (!cli.Parse(argc, argv)) {
    std::fprintf(stderr, "content-check: %s\n%s", cli.Error().c_str(), cli.Usage().c_str());
    return 2;
  }
  if (cli.Has("help")) {
    std::fputs(cli.Usage().c_str(), stdout);
    return 0;
  }
  if (cli.Has("version")) {
    std::printf("content-check %s\n", TP_VERSION);
    return 0;
  }
  if (cli.Positional().size() > 1) {
    std::fprintf(stderr, "content-check: unexpected argument %s (one FILE at most)\n%s",
                 cli.Positional()[1].c_str(), cli.Usage().c_str());
    return 2;
  }

  app::RegisterGameComponents();

  if (cli.Positional().size() == 1) {
    const std::string file = cli.Positional()[0];
    engine::ContentCheckResult result = engine::CheckContentFile(
        file, cli.Has("content") ? std::filesystem::path(cli.Get("content")) : std::filesystem::path());
    for (const engine::ContentError& e : result.errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("content-check: %s: %zu problem(s)\n", file.c_str(), result.errors.size());
    return result.Ok() ? 0 : 1;
  }

  const std::string root = cli.Has("content") ? cli.Get("content") : engine::ContentLibrary::DefaultRoot().string();
  engine::ContentCheckResult result = engine::CheckContent(root);
  for (const engine::ContentError& e : result.errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("content-check: %zu scene(s), %zu prefab(s) in %s: %zu problem(s)\n", result.scenes,
              result.prefabs, root.c_str(), result.errors.size());
  return result.Ok() ? 0 : 1;
}
