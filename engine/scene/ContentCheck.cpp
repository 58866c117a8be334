/*
 * Compiles scenes and prefabs in a throw-away engine to collect their errors without a running
 * game. Both entry points reduce their input to content names such as "scenes/main" and hand them
 * to CheckNames, which uses one library for all of them, so a prefab that loads is parsed once
 * however many files place it. A missing folder or file becomes an entry in the same error list.
 */
#include "engine/scene/ContentCheck.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/ContentLibrary.h"

namespace engine {

namespace {

// Compiles the named scenes and prefabs of `root` into `result`.
void CheckNames(const std::filesystem::path& root, const std::vector<std::string>& names,
                ContentCheckResult& result) {
  Engine engine;
  ContentLibrary library(engine, root);
  ContentErrors all;
  library.SetLogErrors(false);  // the check reports each problem once, itself
  {
    for (const std::string& name : names) {
      if (name.rfind("scenes/", 0) == 0) {
        ++result.scenes;
        library.CompileScene(name, &all);
      } else {
        ++result.prefabs;
        library.LoadPrefab(name, &all);
      }
    }
  }
  // A broken prefab placed by several files is reported once for its own file.
  std::set<std::string> seen;
  for (ContentError& e : all)
    if (seen.insert(e.ToString()).second) result.errors.push_back(std::move(e));
}

}  // namespace

ContentCheckResult CheckContent(const std::filesystem::path& root) {
  ContentCheckResult result;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    result.errors.push_back({root.generic_string(), "", "not a content folder"});
    return result;
  }
  std::vector<std::string> names;  // "scenes/main", "prefabs/coin"
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The content name is the path below the root without its extension: "prefabs/ui/button.json"
    // becomes "prefabs/ui/button".
    std::filesystem::path rel = it->path().lexically_relative(root);
    rel.replace_extension();
    std::string name = rel.generic_string();
    // Other JSON under content/ (text tables, configuration) is not scene data.
    if (name.rfind("scenes/", 0) == 0 || name.rfind("prefabs/", 0) == 0) names.push_back(std::move(name));
  }
  if (ec) result.errors.push_back({root.generic_string(), "", "cannot list the folder: " + ec.message()});
  // Directory iteration has no defined order; sorting keeps the report the same from run to run.
  std::sort(names.begin(), names.end());
  CheckNames(root, names, result);
  return result;
}

ContentCheckResult CheckContentFile(const std::filesystem::path& file, std::filesystem::path root) {
  ContentCheckResult result;
  std::error_code ec;
  // Made absolute first, so that a bare "main.json" given from inside the scenes folder still has
  // parent folders to search.
  const std::filesystem::path path = std::filesystem::absolute(file, ec).lexically_normal();
  if (!std::filesystem::is_regular_file(path, ec)) {
    result.errors.push_back({file.generic_string(), "", "no such file"});
    return result;
  }
  if (root.empty()) {
    // The content folder is the parent of the nearest "scenes" or "prefabs" folder above it.
    for (auto dir = path.parent_path(); dir.has_relative_path(); dir = dir.parent_path()) {
      // For /game/content/scenes/ui/menu.json the walk passes "ui", stops at "scenes" and takes
      // /game/content as the root.
      if (dir.filename() == "scenes" || dir.filename() == "prefabs") {
        root = dir.parent_path();
        break;
      }
    }
  }
  std::filesystem::path rel;
  // A file outside the given root gets a relative path starting with "..", which the prefix test
  // below refuses.
  if (!root.empty()) rel = path.lexically_relative(std::filesystem::absolute(root, ec).lexically_normal());
  std::string name = rel.replace_extension().generic_string();
  if (root.empty() || path.extension() != ".json" ||
      (name.rfind("scenes/", 0) != 0 && name.rfind("prefabs/", 0) != 0)) {
    result.errors.push_back(
        {file.generic_string(), "",
         "not a scene or prefab: expected a .json file under scenes/ or prefabs/ of a content folder"});
    return result;
  }
  CheckNames(root, {name}, result);
  return result;
}

}  // namespace engine
