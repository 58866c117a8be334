#pragma once
// How long a windowed frame loop may sleep before its next step, so that it draws only when the
// screen changes and otherwise waits for events. After a frame that was presented, or while the
// engine wants frames (a tween, a moving body, a held finger), it does not sleep (vsync or the
// display's rate paces it). Otherwise it sleeps until the next timer or routine wait is due, at
// most kIdleStep, which stays below the engine's largest frame dt so scaled time keeps its pace.
// While the renderer is suspended (hidden or minimised window) it steps every kHiddenStep.

#include "engine/core/Engine.h"

namespace engine {

class Renderer;

struct FramePacing {
  static constexpr double kIdleStep = 0.25;
  static constexpr double kHiddenStep = 0.1;

  // Seconds to wait for events before the next step (0: step at once).
  static double Wait(const Engine& engine, const Renderer& renderer);
};

}  // namespace engine
