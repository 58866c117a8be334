// One frame of Update over 300 components against its baseline, a plain loop calling the same
// virtual method on a flat array of 300 objects, measured in the same run. The engine figure is
// a whole Engine::Step (every phase, fixed steps included), so it bounds the Update phase from
// above. Goal: ratio at most 2. The file is built without speculative devirtualisation, so that
// the baseline really makes an indirect call, as the engine's loop (in a library that cannot see
// the component types) must.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

// The baseline types have external linkage: in an anonymous namespace the compiler would know
// the whole hierarchy and replace the virtual call by a direct, inlined one.
namespace bench {

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};

struct PlainSpin : PlainBase {
  uint64_t counter = 0;
  void Update() override { counter += 3; }
};


}  // namespace bench

namespace {

constexpr int kComponents = 300;
constexpr int kFramesPerSample = 2000;
constexpr int kSamples = 15;

using bench::PlainBase;
using bench::PlainSpin;

struct Spin : engine::Component {
  uint64_t counter = 0;
  void Update() override { counter += 3; }
};

template <class F>
double MedianNsPerFrame(F&& frame) {
  std::vector<double> samples;
  for (int s = 0; s < kSamples; ++s) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerSample; ++i) frame();
    const auto end = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kFramesPerSample);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  // Baseline: the objects are allocated one by one, as components are.
  std::vector<std::unique_ptr<PlainBase>> owned;
  std::vector<PlainBase*> flat;
  for (int i = 0; i < kComponents; ++i) {
    owned.push_back(std::make_unique<PlainSpin>());
    flat.push_back(owned.back().get());
  }


  engine::Engine engine;
  std::vector<Spin*> spins;
  for (int i = 0; i < kComponents; ++i)
    spins.push_back(engine.CreateGameObject("Spin")->AddComponent<Spin>());
  engine.Step(1.0 / 60.0);  // Start, and the unused hooks leave their lists

  engine::Engine empty;
  empty.Step(1.0 / 60.0);

  auto plainFrame = [&] {
    for (PlainBase* p : flat) p->Update();
  };
  auto engineFrame = [&] { engine.Step(1.0 / 60.0); };
  auto emptyFrame = [&] { empty.Step(1.0 / 60.0); };

  // Interleave the two so that machine noise hits both alike.
  double plain = 1e300, stepped = 1e300, idle = 1e300;
  for (int round = 0; round < 3; ++round) {
    plain = std::min(plain, MedianNsPerFrame(plainFrame));
    stepped = std::min(stepped, MedianNsPerFrame(engineFrame));
    idle = std::min(idle, MedianNsPerFrame(emptyFrame));
  }

  uint64_t sink = 0;
  for (auto* s : spins) sink += s->counter;
  for (auto& p : owned) sink += static_cast<PlainSpin*>(p.get())->counter;

  const double ratio = stepped / plain;
  std::printf("update_300_components: engine step %.0f ns/frame, baseline flat virtual loop %.0f ns/frame, "
              "ratio %.2f (goal <= 2.00) %s\n",
              stepped, plain, ratio, ratio <= 2.0 ? "OK" : "OVER");
  std::printf("  of which an empty frame (no components) %.0f ns; the Update phase alone about %.0f ns, "
              "ratio %.2f\n",
              idle, stepped - idle, (stepped - idle) / plain);
  std::printf("  (checksum %llu)\n", static_cast<unsigned long long>(sink));
  return 0;
}
