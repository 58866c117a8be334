// The shipped levels against the tables and the scene that refer to them: the main scene plays
// the level folder in file-name order, and every level has its three texts in every language
// column and a title.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TP_SOURCE_DIR) / "content";

std::vector<std::string> LevelFiles() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kContent / "prefabs" / "levels"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // The order of a directory listing is unspecified, so the names are sorted. They sort as text,
  // which is why the numbers need the leading zero: "level10" would come before "level2".
  std::sort(names.begin(), names.end());
  return names;
}

// The fields of the first LevelManager anywhere in the scene document.
const nlohmann::json* LevelManagerFields(const nlohmann::json& node) {
  // The search goes depth first, and nlohmann's objects iterate in key order, so "first" means key
  // order rather than file order. The result points into the document and is valid only while that
  // lives. A LevelManager without fields does not end the search.
  if (node.is_object()) {
    if (node.value("type", "") == "LevelManager") {
      auto f = node.find("fields");
      if (f != node.end()) return &*f;
    }
    for (const auto& [key, value] : node.items())
      if (const auto* found = LevelManagerFields(value)) return found;
  } else if (node.is_array()) {
    for (const auto& value : node)
      if (const auto* found = LevelManagerFields(value)) return found;
  }
  return nullptr;
}

TEST(LevelContent, EveryLevelFileIsNamedInPlayOrderAndTheMainSceneReadsTheFolder) {
  const std::vector<std::string> files = LevelFiles();
  // An empty or nearly empty folder would otherwise pass the loop below without checking much.
  ASSERT_GE(files.size(), 8u);
  for (size_t i = 0; i < files.size(); ++i) {
    char expected[16];
    // Index 0 expects "level01" and index 9 "level10". One missing number shifts every later file,
    // so each of those fails as well.
    std::snprintf(expected, sizeof expected, "level%02zu", i + 1);
    EXPECT_EQ(files[i], expected) << "level files must be numbered without gaps";
  }
  std::ifstream in(kContent / "scenes" / "main.json");
  std::stringstream text;
  text << in.rdbuf();
  // The arguments turn exceptions off and allow comments in the JSON; bad input gives a discarded
  // value, which the next check catches.
  const auto scene = nlohmann::json::parse(text.str(), nullptr, false, true);
  ASSERT_FALSE(scene.is_discarded());
  const nlohmann::json* fields = LevelManagerFields(scene);
  ASSERT_NE(fields, nullptr) << "content/scenes/main.json has no LevelManager";
  EXPECT_EQ(fields->value("levelFolder", ""), "prefabs/levels");
  // Templates placed in the scene would all be built at start, however many levels there are.
  EXPECT_FALSE(fields->contains("levels")) << "the main scene should read its levels from the folder";
}

TEST(LevelContent, EveryLevelHasItsTextsInEveryColumnAndATitle) {
  static const char* kColumns[] = {"etext", "ctext", "cntrtext", "dutext", "ftext", "gtext", "idtext",
                                   "jtext", "kotext", "potext", "ptext", "rotext", "rtext", "estext",
                                   "thtext", "trtext", "uktext", "vntext", "artext", "hitext"};
  pugi::xml_document texts, titles;
  ASSERT_TRUE(texts.load_file((kContent / "Xml" / "XmlData.xml").c_str()));
  ASSERT_TRUE(titles.load_file((kContent / "Xml" / "XmlTitelData.xml").c_str()));
  // Counting the files stands for their numbers only because the other test requires numbering
  // from 1 without gaps.
  const size_t levels = LevelFiles().size();
  for (size_t n = 1; n <= levels; ++n) {
    const std::string id = std::to_string(n);
    // pugixml returns a null node when a lookup fails, and further lookups on it are harmless, so
    // a missing root also ends at the check below.
    const pugi::xml_node level = texts.child("Messages").find_child_by_attribute("id", id.c_str());
    ASSERT_TRUE(level) << "no texts for level " << n;
    for (const char* entry : {"Question", "Tip", "Passed"}) {
      const pugi::xml_node e = level.child(entry);
      ASSERT_TRUE(e) << "level " << n << " has no " << entry;
      for (const char* column : kColumns)
        EXPECT_STRNE(e.attribute(column).value(), "") << "level " << n << " " << entry << " " << column;
    }
    // Titles use the level number plus 100: level 3 looks for id "103". A missing title node also
    // reads as an empty name, so one check covers both cases.
    const std::string titleId = std::to_string(100 + n);
    const pugi::xml_node title = titles.child("Messages").find_child_by_attribute("id", titleId.c_str());
    EXPECT_STRNE(title.attribute("name").value(), "") << "no title for level " << n;
  }
}

}  // namespace
