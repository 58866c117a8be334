/*
 * Finds or creates the engine's display and fits a reference area into its window.
 */
#include "engine/render/Display.h"

#include <algorithm>

namespace engine {

Display& Display::Of(Engine& engine) {
  if (auto* d = engine.GetSubsystem<Display>()) return *d;
  return engine.AddSubsystem<Display>();
}

Letterbox Display::Fit(Vector2 reference) const {
  Letterbox box;
  if (reference.x <= 0 || reference.y <= 0 || _size.x <= 0 || _size.y <= 0) return box;
  // The tighter axis wins: a 1080 x 2400 window gives min(1, 1.25) = 1 and bars of 240 above and
  // below.
  box.scale = std::min(_size.x / reference.x, _size.y / reference.y);
  box.size = reference * box.scale;
  box.offset = (_size - box.size) * 0.5f;
  return box;
}

}  // namespace engine
