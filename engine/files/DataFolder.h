#pragma once
// The persistent data folder: the preference file, "rdm_config.dat" and the game's other saved
// files live here. By default the XDG data home plus the app's folder name; the app's
// `--data-dir DIR` flag replaces it. Opened once at start-up; an unusable folder is an error the
// app prints and exits on.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/files/FileResult.h"

namespace engine {

class DataFolder {
 public:
  static constexpr std::string_view kAppFolderName = "trickpuzzle";

  // $XDG_DATA_HOME/<app> when XDG_DATA_HOME is an absolute path (relative ones are ignored, as
  // the XDG rules say), else <home>/.local/share/<app>. Empty when no home folder is known.
  static std::filesystem::path DefaultPath(std::string_view appFolderName = kAppFolderName);

  // Opens `overrideDir` when it is not empty, else the default folder: creates it when missing,
  // checks that a file can be created in it, and removes temporaries of interrupted writes.
  // The error names the folder and the reason.
  static FileResult<DataFolder> Open(const std::filesystem::path& overrideDir = {},
                                     std::string_view appFolderName = kAppFolderName);

  // Absolute.
  const std::filesystem::path& Path() const { return _path; }

  // The full path of `name` inside the folder; refuses absolute names and "..".
  FileResult<std::filesystem::path> Resolve(std::string_view name) const;
  bool Exists(std::string_view name) const;
  FileResult<std::string> ReadText(std::string_view name) const;
  // Atomic: a killed process leaves the old content or the new, never a mix.
  FileStatus WriteText(std::string_view name, std::string_view content) const;
  // Succeeds when the file is gone afterwards (also when it never existed).
  FileStatus Remove(std::string_view name) const;

  // The folder the running game uses; set once at start-up by the application (null until then).
  static const DataFolder* Shared();
  static void SetShared(const DataFolder* folder);

 private:
  explicit DataFolder(std::filesystem::path path) : _path(std::move(path)) {}
  std::string Label() const;
  std::filesystem::path _path;
};

}  // namespace engine
