#pragma once
// Scene and prefab files of one engine. Files are found under the content folder by name:
// "scenes/main" is <content>/scenes/main.json, "prefabs/coin" is <content>/prefabs/coin.json.
//
//   auto& content = engine::ContentLibrary::Of(engine);   // added as a subsystem on first use
//   content.InstallSceneLoader();                         // engine.LoadScene("main") reads scenes/main
//   const engine::Prefab* coin = content.LoadPrefab("prefabs/coin");   // parsed once, cached
//   engine::GameObject* c = engine::Instantiate(*coin, parent);
//
// A file with any error loads nothing: it is compiled completely (into the Prefab's private
// storage) before anything enters the live scene, and the errors name the file and the JSON
// path of each problem. Errors are logged as well as returned. Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Prefab.h"

namespace engine {

enum class FileKind { Scene, Prefab };

class ContentLibrary : public Subsystem {
 public:
  // `root` is the content folder; by default the one engine::ContentFolder finds ($TP_CONTENT_DIR,
  // the installed share folder, the source tree of a build-tree executable...).
  explicit ContentLibrary(Engine& engine, std::filesystem::path root = DefaultRoot());
  ~ContentLibrary() override;

  static std::filesystem::path DefaultRoot();
  // The engine's library, created with the default root the first time.
  static ContentLibrary& Of(Engine& engine);

  const std::filesystem::path& Root() const { return _root; }
  std::filesystem::path PathOf(std::string_view name) const;  // "scenes/main" -> root/scenes/main.json

  // The compiled prefab (cached after the first successful load), or nullptr; `errors`
  // receives the problems (they are also logged).
  const Prefab* LoadPrefab(std::string_view name, ContentErrors* errors = nullptr);
  // Scenes are named without the folder: "main" is scenes/main.json ("scenes/main" works too).
  // Compiles the scene, then replaces the active scene with it (at the end of the frame when
  // called inside one); objects marked DontDestroyOnLoad stay. On any error the current scene
  // is left as it is. The compiled objects themselves go live (no copy), so each load of a
  // scene reads its file again (the prefabs it places stay cached).
  bool LoadScene(std::string_view name, ContentErrors* errors = nullptr);
  const Prefab* CompileScene(std::string_view name, ContentErrors* errors = nullptr);
  // engine.LoadScene(name) / LoadSceneNow(name) read "scenes/<name>" from now on.
  void InstallSceneLoader();

  // Compiles a file given by path (not cached): for the content check and tools.
  std::unique_ptr<Prefab> CompileFile(const std::filesystem::path& file, FileKind kind,
                                      ContentErrors& errors);
  // Compiles JSON text as if read from `fileName` (not cached): for tests and tools.
  std::unique_ptr<Prefab> CompileText(std::string_view text, const std::string& fileName, FileKind kind,
                                      ContentErrors& errors);

  // Errors go to the engine log unless switched off (the content check prints its own).
  void SetLogErrors(bool log) { _logErrors = log; }

  // Drops the cache (templates already instantiated are unaffected).
  void Clear();

 private:
  friend class PrefabCompiler;
  const Prefab* LoadPrefabUnlogged(std::string_view name, ContentErrors& errors);
  const Prefab* LoadPrefabForPlacement(const std::string& name, ContentErrors& nested,
                                       class LoadContext& ctx);
  // The compiled scene, out of the cache, for the loader to move into the live scene.
  std::unique_ptr<Prefab> TakeScene(std::string_view name);

  Engine& _engine;
  std::filesystem::path _root;
  std::unordered_map<std::string, std::unique_ptr<Prefab>> _prefabs;
  std::unordered_map<std::string, std::unique_ptr<Prefab>> _scenes;
  std::vector<std::string> _compiling;  // prefab names being compiled, to refuse cycles
  bool _loaderInstalled = false;
  bool _logErrors = true;
};

}  // namespace engine
