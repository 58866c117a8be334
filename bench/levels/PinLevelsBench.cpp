// The heaviest pin-and-coin playfield (level 38: 24 water and 51 lava drops, two characters,
// three pins, its LevelP04 script) measured twice, each beside a baseline of the same run:
//   1. One headless frame (physics, props, scripts, drawing by the software renderer at
//      1080 x 1920) against the same frame of the props showcase scene. Reported side by side.
//   2. A rebuild through its LevelSet (ClearGame then LoadGame) against instantiating the
//      playfield on its own from a prefab of just that subtree. Goal: at most 2.
// Run the release build: build/release/bench/levels/bench_pin_levels

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/components/GameComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/LevelSet.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kLevel = "level28";
constexpr int kWarmFrames = 30, kFrames = 300;

struct World {
  engine::Engine e;
  engine::Renderer* renderer = nullptr;
  engine::ContentLibrary* content = nullptr;
  engine::GameObject* canvas = nullptr;

  World() {
    engine::RenderOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    renderer = &e.AddSubsystem<engine::Renderer>(e, o);
    engine::InstallUi(e);
    engine::InstallEffects(e);
    engine::PhysicsWorld::Of(e);
    content = &e.AddSubsystem<engine::ContentLibrary>(e, TP_SOURCE_DIR "/content");
  }
  // A canvas with the level band of the game screen, holding one copy of the level.
  engine::GameObject* Band() {
    canvas = e.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
    canvas->GetRectTransform()->sizeDelta = {1080, 1920};
    canvas->AddComponent<engine::Canvas>();
    auto* band = e.CreateGameObject("LevelParent", canvas, engine::TransformKind::Rect);
    engine::RectTransform* r = band->GetRectTransform();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->anchoredPosition = {0, 55};
    r->sizeDelta = {0, -970};
    return band;
  }
  // Median milliseconds of one 1/60 s frame with drawing, after a warm-up.
  double FrameMs() {
    for (int i = 0; i < kWarmFrames; ++i) Frame();
    std::vector<double> v;
    for (int i = 0; i < kFrames; ++i) {
      const auto a = Clock::now();
      Frame();
      v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  void Frame() {
    e.Step(1.0 / 60.0);
    renderer->DrawFrame();
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double LevelFrame() {
  World w;
  const engine::Prefab* prefab = w.content->LoadPrefab(std::string("prefabs/levels/") + kLevel);
  if (!prefab) return -1;
  engine::Instantiate(*prefab, w.Band());
  return w.FrameMs();
}

double ShowcaseFrame() {
  World w;
  if (!w.content->LoadScene("props")) return -1;
  return w.FrameMs();
}

// The playfield subtree of the level file as a prefab of its own: its paths start at the
// playfield instead of the level root.
std::string PlayfieldText() {
  std::string text = ReadFile(std::string(TP_SOURCE_DIR "/content/prefabs/levels/") + kLevel + ".json");
  const std::string from = std::string(kLevel) + "/Playfield", to = "Playfield";
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  // Cut out the first child ("Playfield") of the root object.
  const size_t start = text.find("\"name\": \"Playfield\"");
  size_t open = text.rfind('{', start);
  int depth = 0;
  size_t end = open;
  for (; end < text.size(); ++end) {
    if (text[end] == '{') ++depth;
    if (text[end] == '}' && --depth == 0) break;
  }
  return text.substr(open, end - open + 1);
}

void Rebuild(double* rebuildMs, double* instantiateMs, int* objects) {
  World w;
  const engine::Prefab* prefab = w.content->LoadPrefab(std::string("prefabs/levels/") + kLevel);
  engine::ContentErrors errors;
  auto playfield = w.content->CompileText(PlayfieldText(), "prefabs/levels/playfield.json",
                                          engine::FileKind::Prefab, errors);
  if (!prefab || !playfield) {
    std::printf("could not load the playfield: %s\n", engine::FormatErrors(errors).c_str());
    return;
  }
  engine::GameObject* band = w.Band();
  engine::GameObject* level = engine::Instantiate(*prefab, band);
  auto* set = level->GetComponent<game::LevelSet>();
  w.Frame();
  std::vector<double> rebuild, alone;
  for (int round = 0; round < 40; ++round) {
    auto a = Clock::now();
    set->ClearGame();
    set->LoadGame();
    rebuild.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    for (int i = 0; i < 10; ++i) w.Frame();  // the cleared copy goes 0.1 s later

    a = Clock::now();
    engine::GameObject* copy = engine::Instantiate(*playfield, band);
    alone.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    w.e.DestroyImmediate(copy);
  }
  std::sort(rebuild.begin(), rebuild.end());
  std::sort(alone.begin(), alone.end());
  *rebuildMs = rebuild[rebuild.size() / 2];
  *instantiateMs = alone[alone.size() / 2];
  *objects = 0;
  std::vector<engine::GameObject*> stack{set->curGame.Get()};
  while (!stack.empty()) {
    engine::GameObject* go = stack.back();
    stack.pop_back();
    ++*objects;
    for (const auto& c : go->Children()) stack.push_back(c.get());
  }
}

}  // namespace

int main() {
  app::RegisterGameComponents();
  double level = 1e9, showcase = 1e9;
  for (int round = 0; round < 3; ++round) {  // interleaved so that drift hits both alike
    level = std::min(level, LevelFrame());
    showcase = std::min(showcase, ShowcaseFrame());
  }
  std::printf(
      "pin levels: one headless frame (physics, props, scripts, drawing 1080x1920), median of %d, best of "
      "3\n",
      kFrames);
  std::printf("  props showcase scene  %8.3f ms/frame\n", showcase);
  std::printf("  %s              %8.3f ms/frame\n", kLevel, level);
  std::printf("  ratio                 %8.3f\n", level / showcase);
  double rebuild = 0, alone = 0;
  int objects = 0;
  Rebuild(&rebuild, &alone, &objects);
  std::printf("%s rebuild (%d objects), median of 40\n", kLevel, objects);
  std::printf("  playfield prefab instantiated alone %8.3f ms\n", alone);
  std::printf("  LevelSet ClearGame + LoadGame       %8.3f ms\n", rebuild);
  std::printf("  ratio                               %8.3f  (goal <= 2)\n", rebuild / alone);
  return 0;
}
