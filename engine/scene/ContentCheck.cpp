#include "engine/scene/ContentCheck.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/ContentLibrary.h"

namespace engine {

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
    std::filesystem::path rel = it->path().lexically_relative(root);
    rel.replace_extension();
    std::string name = rel.generic_string();
    // Other JSON under content/ (text tables, configuration) is not scene data.
    if (name.rfind("scenes/", 0) == 0 || name.rfind("prefabs/", 0) == 0) names.push_back(std::move(name));
  }
  if (ec) result.errors.push_back({root.generic_string(), "", "cannot list the folder: " + ec.message()});
  std::sort(names.begin(), names.end());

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
  return result;
}

}  // namespace engine
