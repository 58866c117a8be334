// Instantiate of a 300-object prefab from its compiled template, against loading the same
// prefab from its JSON file (read, parse, build the template), measured in the same run.
// Goal: the copy at least 10 times faster than the load.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Event.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TypeBuilder.h"

namespace {

// A component with a typical mix of fields, references and a binding.
class Crate : public engine::Component {
 public:
  int index = 0;
  float weight = 1.0f;
  std::string label;
  engine::Vector2 offset;
  engine::Color tint = engine::Color::White();
  engine::Handle<engine::GameObject> neighbour;
  std::vector<float> samples;
  engine::Event<> onHit;
  void Hit() { ++hits; }
  int hits = 0;
  // The strings are the keys and the method name that MakePrefab writes; a name changed here has
  // to change there too.
  static void Register(engine::TypeBuilder<Crate>& t) {
    t.Field("index", &Crate::index).Field("weight", &Crate::weight).Field("label", &Crate::label);
    t.Field("offset", &Crate::offset).Field("tint", &Crate::tint).Field("neighbour", &Crate::neighbour);
    t.Field("samples", &Crate::samples).Field("onHit", &Crate::onHit);
    t.Method("Hit", &Crate::Hit);
  }
};

// Joined with append: GCC 12 reports a false -Wrestrict on chained operator+ at -O2.
std::string Join(std::initializer_list<std::string_view> parts) {
  // The parts are only views. Temporaries such as std::to_string(g) live until the end of the
  // caller's full expression, so they outlast the copying done here.
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

constexpr int kGroups = 30;
constexpr int kPerGroup = 9;  // plus the group object: 30 * 10 = 300 objects under the root

nlohmann::json MakePrefab() {
  using nlohmann::json;
  json groups = json::array();
  for (int g = 0; g < kGroups; ++g) {
    const std::string group = Join({"G", std::to_string(g)});
    json children = json::array();
    for (int i = 0; i < kPerGroup; ++i) {
      const std::string name = Join({"C", std::to_string(i)});
      // The neighbours form a ring within the group: C0 points to C1, and C8 wraps round to C0.
      // References, onHit's target included, thus point both forward and back in the tree.
      const std::string next = Join({"Root/", group, "/C", std::to_string((i + 1) % kPerGroup)});
      // nlohmann makes an object of a brace list whose entries are all pairs led by a string, and
      // an array of others; that is why the components need one more pair of braces. For g = 2 and
      // i = 3 this gives index 203, weight 3.5 and label "G2/C3".
      children.push_back(
          {{"name", name},
           {"transform", {{"position", {i * 1.5, g * 0.5}}, {"rotation", i * 10}}},
           {"components",
            {{{"type", "Crate"},
              {"fields",
               {{"index", g * 100 + i}, {"weight", 0.5 + i}, {"label", Join({group, "/", name})},
                {"offset", {i, -i}}, {"tint", "#FF8800"}, {"neighbour", next},
                {"samples", {1.0, 2.0, 3.0}},
                {"onHit", {{{"target", next}, {"type", "Crate"}, {"method", "Hit"}}}}}}},
             {{"type", "Spinner"}, {"fields", {{"speed", 10 + i}}}}}}});
    }
    groups.push_back({{"name", group}, {"transform", {{"position", {0, g}}}}, {"children", children}});
  }
  return {{"name", "Root"}, {"children", groups}};
}

template <class F>
double MedianMs(int samples, F&& run) {
  std::vector<double> times;
  for (int s = 0; s < samples; ++s) {
    auto start = std::chrono::steady_clock::now();
    run();
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  // Types first: the prefab names Crate and Spinner as strings, which must be known when it is
  // loaded.
  engine::RegisterSceneComponents();
  engine::RegisterType<Crate>("Crate");

  const auto dir = std::filesystem::temp_directory_path() / ("bench_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "prefabs");
  const std::string text = MakePrefab().dump(1);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(dir / "prefabs/crates.json") << text;

  engine::Engine engine;
  engine::ContentLibrary content(engine, dir);
  const engine::Prefab* prefab = content.LoadPrefab("prefabs/crates");
  if (!prefab) return 1;
  // Counts the root as well: 1 + 30 + 270 = 301, the number printed in the result.
  size_t objects = 0;
  std::vector<const engine::GameObject*> stack{&prefab->Root()};
  while (!stack.empty()) {
    const engine::GameObject* g = stack.back();
    stack.pop_back();
    ++objects;
    for (const auto& c : g->Children()) stack.push_back(c.get());
  }

  constexpr int kCopies = 10;
  double load = 1e300, copy = 1e300;
  for (int round = 0; round < 3; ++round) {
    load = std::min(load, MedianMs(9, [&] {
                      // A new library for each sample, so that a prefab kept by an earlier one
                      // can't shorten the load.
                      engine::ContentLibrary fresh(engine, dir);
                      if (!fresh.LoadPrefab("prefabs/crates")) std::abort();
                    }));
    std::vector<engine::GameObject*> made;
    // A sample makes ten copies, so its time is divided by kCopies. The 90 copies of a round stay
    // alive until the timing is over, which keeps their destruction out of the figure.
    copy = std::min(copy, MedianMs(9, [&] {
                      for (int i = 0; i < kCopies; ++i) made.push_back(engine::Instantiate(*prefab));
                    }) / kCopies);
    for (engine::GameObject* g : made) engine.DestroyImmediate(g);
  }
  std::filesystem::remove_all(dir);

  // Load over copy, so higher is better: 12 ms against 0.8 ms gives 15.0.
  const double ratio = load / copy;
  std::printf("instantiate_%zu_objects: instantiate from template %.3f ms, baseline load from JSON file "
              "(%zu bytes: read, parse, build) %.3f ms, ratio %.1f (goal >= 10.0) %s\n",
              objects, copy, text.size(), load, ratio, ratio >= 10.0 ? "OK" : "UNDER");
  return 0;
}
