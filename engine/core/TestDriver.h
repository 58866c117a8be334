#pragma once
// Drives an Engine from a test: fixed-dt steps and injected input. Deterministic: the clock
// advances only by the dt given here.
//
//   engine::TestDriver driver;               // 1/60 s per frame, Random seeded with 1
//   auto* go = driver.engine.CreateGameObject("Player");
//   go->AddComponent<Probe>();
//   driver.Tap(engine::Vector2{100, 200});   // down now, up in the next frame
//   driver.StepSeconds(0.5);

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class TestDriver {
 public:
  explicit TestDriver(double dt = 1.0 / 60.0, uint64_t seed = 1);

  Engine engine;
  double dt;

  void StepFrame() { engine.Step(dt); }
  void StepFrames(int frames);
  // Enough whole frames to cover `seconds` (at least one for seconds > 0).
  void StepSeconds(double seconds);
  // Steps until `done()` or `maxFrames`; returns whether done() became true.
  template <class F>
  bool StepUntil(F&& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      StepFrame();
    }
    return done();
  }

  // Queued for the input-events phase of the next frame.
  void Push(InputEvent event) { engine.PushInput(std::move(event)); }
  void PointerDown(Vector2 screen, int finger = InputEvent::kMouseFinger);
  void PointerMove(Vector2 screen, int finger = InputEvent::kMouseFinger);
  void PointerUp(Vector2 screen, int finger = InputEvent::kMouseFinger);
  // Down, one frame, up, one frame.
  void Tap(Vector2 screen, int finger = InputEvent::kMouseFinger);
  // Down at `from`, `steps` moves (one frame each) to `to`, up, one frame.
  void Drag(Vector2 from, Vector2 to, int steps = 5, int finger = InputEvent::kMouseFinger);
  void Wheel(Vector2 amount);
  void KeyDown(int keyCode);
  void KeyUp(int keyCode);
  // Down, one frame, up, one frame.
  void PressKey(int keyCode);
  void Text(std::string utf8);
  void Focus(bool gained);
};

}  // namespace engine
