// Every shipped level as a player meets it: it loads, it has a solving and a wrong-move replay,
// every sprite it names exists, and every object a player must touch is big enough and lies in
// the level band (not under the top bar or the hint buttons). A failure names the level file and
// the object.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/GameComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/input/QuickBase.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(TP_SOURCE_DIR) / "content";
// The smallest width and height of a touch target, in the same reference pixels as the band; on
// the 1080-wide canvas it is a ninth of the width.
constexpr float kMinTouch = 120.0f;
// The band of the game screen a level lives in (reference pixels from the canvas centre, y up):
// the level container of the main scene, below the question line and above the hint buttons.
constexpr float kBandLeft = -540.0f, kBandRight = 540.0f, kBandBottom = -420.0f, kBandTop = 530.0f;

std::vector<std::string> LevelNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kContent / "prefabs" / "levels"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Sorting makes the failures come out in level order.
  std::sort(names.begin(), names.end());
  return names;
}

// The names stay unsorted, as they are only searched for a prefix.
std::vector<std::string> ReplayNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kContent / "replays"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  return names;
}

// Every string value of the document that names a picture file.
void CollectSprites(const nlohmann::json& node, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
  // The path grows by a key or an array index at each step, such as "/children/2/sprite", so that
  // a failure can point to the exact value in the file.
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) CollectSprites(value, path + "/" + key, out);
  } else if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) CollectSprites(node[i], path + "/" + std::to_string(i), out);
  } else if (node.is_string()) {
    const std::string s = node.get<std::string>();
    for (const char* ext : {".svg", ".png"})
      if (s.size() > 4 && s.compare(s.size() - 4, 4, ext) == 0) out.emplace_back(path, s);
  }
}

// Whether a player is meant to touch the object: it answers pointer events or gestures.
bool IsTouchTarget(const engine::GameObject& go) {
  // The casts ask what a component can do, so a new class that implements one of these handlers is
  // covered without being listed here. Whether it is enabled plays no part.
  for (const auto& c : go.Components()) {
    const engine::Component* p = c.get();
    if (dynamic_cast<const engine::Button*>(p) || dynamic_cast<const engine::IPointerClickHandler*>(p) ||
        dynamic_cast<const engine::IPointerDownHandler*>(p) || dynamic_cast<const engine::IBeginDragHandler*>(p) ||
        dynamic_cast<const engine::IDragHandler*>(p) || dynamic_cast<const engine::QuickBase*>(p))
      return true;
  }
  return false;
}

void ForEachObject(engine::GameObject& go, const std::function<void(engine::GameObject&)>& f) {
  // The object itself comes before its children, and inactive ones are visited too. The callback
  // must not add or remove children, because the list is being walked.
  f(go);
  for (const auto& child : go.Children()) ForEachObject(*child, f);
}

class LevelPlayability : public ::testing::Test {
 protected:
  // The component types must be registered before a level prefab that names them is loaded.
  LevelPlayability() { app::RegisterGameComponents(); }
};

TEST_F(LevelPlayability, EveryLevelHasASolvingAndAWrongMoveReplay) {
  const std::vector<std::string> replays = ReplayNames();
  for (const std::string& level : LevelNames()) {
    auto has = [&](const std::string& kind) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test:
      // "level01_solve" accepts "level01_solve" and "level01_solve_b" alike.
      return std::any_of(replays.begin(), replays.end(),
                         [&](const std::string& r) { return r.rfind(level + "_" + kind, 0) == 0; });
    };
    // These are EXPECTs, so one run lists every level that lacks a replay.
    EXPECT_TRUE(has("solve")) << "content/replays/" << level << "_solve*.json is missing";
    EXPECT_TRUE(has("wrong")) << "content/replays/" << level << "_wrong*.json is missing";
  }
}

TEST_F(LevelPlayability, EverySpriteALevelNamesExists) {
  for (const std::string& level : LevelNames()) {
    const fs::path file = kContent / "prefabs" / "levels" / (level + ".json");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Exceptions are off and comments are allowed; a file that does not parse gives a discarded
    // value, and the ASSERT ends the test naming it.
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    ASSERT_FALSE(doc.is_discarded()) << file << " is not JSON";
    std::vector<std::pair<std::string, std::string>> sprites;
    CollectSprites(doc, "", sprites);
    // Sprite names are taken relative to the content folder, not to the level file.
    for (const auto& [path, sprite] : sprites)
      EXPECT_TRUE(fs::exists(kContent / sprite)) << "content/prefabs/levels/" << level << ".json: " << path << ": " << sprite
                                                 << " does not exist";
  }
}

TEST_F(LevelPlayability, EveryTouchTargetIsBigEnoughAndInsideTheLevelBand) {
  engine::TestDriver driver(1.0 / 60.0);
  engine::Engine& e = driver.engine;
  engine::InstallUi(e);
  engine::ContentLibrary& content = engine::ContentLibrary::Of(e);
  engine::GameObject* canvas = e.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
  canvas->GetRectTransform()->sizeDelta = {1080, 1920};
  canvas->AddComponent<engine::Canvas>();
  // Inactive: the copies are measured, not started.
  engine::GameObject* band = e.CreateGameObject("LevelParent", canvas, engine::TransformKind::Rect, false);
  engine::RectTransform* bandRect = band->GetRectTransform();
  // The anchors stretch over the whole canvas, so sizeDelta is added to its size: 1080 wide and
  // 1920 - 970 = 950 high. Centred at y 55, that spans -420 to 530, the same as the band
  // constants. Change both together.
  bandRect->anchorMin = {0, 0};
  bandRect->anchorMax = {1, 1};
  bandRect->anchoredPosition = {0, 55};
  bandRect->sizeDelta = {0, -970};

  for (const std::string& level : LevelNames()) {
    engine::ContentErrors errors;
    const engine::Prefab* prefab = content.LoadPrefab("prefabs/levels/" + level, &errors);
    ASSERT_NE(prefab, nullptr) << engine::FormatErrors(errors);
    engine::GameObject* copy = engine::Instantiate(*prefab, band);
    ASSERT_NE(copy, nullptr) << level;
    // The midpoint of two opposite canvas corners is the canvas centre. Subtracting it turns world
    // corners into the centre-based coordinates of the band.
    const engine::Vector2 origin = [&] {
      engine::Vector2 c[4];
      canvas->GetRectTransform()->GetWorldCorners(c);
      return engine::Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }();
    ForEachObject(*copy, [&](engine::GameObject& go) {
      // An object without a RectTransform has no corners to measure, so it is passed over.
      if (!IsTouchTarget(go) || !go.GetRectTransform()) return;
      engine::Vector2 c[4];
      go.GetRectTransform()->GetWorldCorners(c);
      // A rotated or mirrored object has its corners in any order, so the extremes of all four are
      // taken. This measures the upright box around it: a 100 x 100 target turned by 45° counts as
      // about 141 x 141.
      const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}) - origin.x;
      const float right = std::max({c[0].x, c[1].x, c[2].x, c[3].x}) - origin.x;
      const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y}) - origin.y;
      const float top = std::max({c[0].y, c[1].y, c[2].y, c[3].y}) - origin.y;
      const std::string where = "content/prefabs/levels/" + level + ".json: " + go.Path();
      // The half pixel absorbs rounding: a width of 119.5 passes and 119.4 fails.
      EXPECT_GE(right - left + 0.5f, kMinTouch) << where << " is " << right - left << " wide";
      EXPECT_GE(top - bottom + 0.5f, kMinTouch) << where << " is " << top - bottom << " high";
      // The whole target must fit, not just its centre. One 200 wide centred at x 440 ends at 540
      // and passes; at x 441 it ends at 541, beyond the 540.5 allowed.
      const bool inside = left >= kBandLeft - 0.5f && right <= kBandRight + 0.5f && bottom >= kBandBottom - 0.5f &&
                          top <= kBandTop + 0.5f;
      EXPECT_TRUE(inside) << where << " spans x " << left << ".." << right << ", y " << bottom << ".." << top
                          << ": outside the level band x " << kBandLeft << ".." << kBandRight << ", y " << kBandBottom
                          << ".." << kBandTop;
    });
    // The copy goes at once, since no frame is stepped here, and the next level is measured with
    // the band empty.
    engine::DestroyImmediate(copy);
  }
}

}  // namespace
