#pragma once
// Thresholds of the gesture recognizer. Pixels are window pixels; times are real seconds (the
// recogniser keeps working while the game's time scale is 0).

namespace engine {

struct GestureSettings {
  float tapMaxDuration = 0.5f;   // longer than this is no tap
  float tapMaxMovement = 15.0f;  // further from the start than this begins a drag
  float longTapTime = 1.0f;      // held still this long: a long tap
  float doubleTapWindow = 0.3f;  // between the end of one tap and the start of the next
  float doubleTapMaxDistance = 40.0f;
  float swipeMinDistance = 50.0f;
  float swipeMinSpeed = 300.0f;  // pixels per second, start to end
  // Pixels of pinch per wheel notch, for the desktop pinch substitute.
  float wheelPinchStep = 20.0f;
  // Whether gestures that start over a UI element are reported (the UI-compatibility switch).
  bool reportOverUI = true;
};

}  // namespace engine
