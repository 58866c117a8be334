/*
 * Turns simulated user actions into queued input events and engine steps. The single-event methods
 * only queue, so nothing is handled until a frame is stepped; Tap, Drag and PressKey step a frame
 * after each event, so that press and release land in separate frames.
 */
#include "engine/core/TestDriver.h"

#include <cmath>

#include "engine/core/Random.h"

namespace engine {

TestDriver::TestDriver(double dt_, uint64_t seed) : dt(dt_) { Random::Seed(seed); }

void TestDriver::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) StepFrame();
}

// Rounds up to whole frames: 0.05 s at a dt of 0.02 is 2.5 frames and steps 3.
void TestDriver::StepSeconds(double seconds) {
  if (seconds <= 0.0) return;
  // The small allowance keeps 1.0 s at 1/60 from rounding up to 61 frames.
  const int frames = std::max(1, int(std::ceil(seconds / dt - 1e-6)));
  StepFrames(frames);
}

void TestDriver::PointerDown(Vector2 screen, int finger) { Push(InputEvent::PointerDown(finger, screen)); }
void TestDriver::PointerMove(Vector2 screen, int finger) { Push(InputEvent::PointerMove(finger, screen)); }
void TestDriver::PointerUp(Vector2 screen, int finger) { Push(InputEvent::PointerUp(finger, screen)); }

void TestDriver::Tap(Vector2 screen, int finger) {
  PointerDown(screen, finger);
  StepFrame();
  PointerUp(screen, finger);
  StepFrame();
}

void TestDriver::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  PointerDown(from, finger);
  StepFrame();
  // Zero or negative steps still give one move, straight to `to`.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // With 5 steps the fractions run 0.2, 0.4 up to 1.0, so the last move is at `to` before the
    // release.
    PointerMove(Vector2::Lerp(from, to, float(i) / float(steps)), finger);
    StepFrame();
  }
  PointerUp(to, finger);
  StepFrame();
}

void TestDriver::Wheel(Vector2 amount) { Push(InputEvent::Wheel(amount)); }
void TestDriver::KeyDown(int keyCode) { Push(InputEvent::KeyDown(keyCode)); }
void TestDriver::KeyUp(int keyCode) { Push(InputEvent::KeyUp(keyCode)); }

void TestDriver::PressKey(int keyCode) {
  KeyDown(keyCode);
  StepFrame();
  KeyUp(keyCode);
  StepFrame();
}

void TestDriver::Text(std::string utf8) { Push(InputEvent::TextInput(std::move(utf8))); }
void TestDriver::Focus(bool gained) { Push(InputEvent::Focus(gained)); }

}  // namespace engine
