/*
 * Turns renderer and engine state into a sleep time; suspension is tested first, so it wins over
 * wanted frames.
 */
#include "engine/render/FramePacing.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

double FramePacing::Wait(const Engine& engine, const Renderer& renderer) {
  if (renderer.Suspended()) return kHiddenStep;
  if (!renderer.OnDemand() || renderer.LastFrameDrawn() || engine.WantsFrame()) return 0.0;
  return std::min(engine.SecondsUntilDue(), kIdleStep);
}

}  // namespace engine
