#pragma once
// The size of the surface the game draws into, in window pixels, and how the 1080 x 1920 UI
// canvas and the world camera are fitted into it. The renderer keeps it up to date on resize;
// tests without a renderer set it directly. One per Engine (a subsystem created on first use).

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

// Where a reference-resolution area sits in the window: scaled uniformly to fit, centred,
// the rest left as bars.
struct Letterbox {
  float scale = 1.0f;  // window pixels per reference unit
  Vector2 offset;      // window position of the area's top-left corner
  Vector2 size;        // the area's size in window pixels
};

class Display : public Subsystem {
 public:
  static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

  // The engine's display, created with a 1080 x 1920 size when missing.
  static Display& Of(Engine& engine);

  Vector2 Size() const { return _size; }
  void SetSize(Vector2 windowPixels) { _size = windowPixels; }

  Letterbox Fit(Vector2 reference = kReferenceResolution) const;

 private:
  Vector2 _size = kReferenceResolution;
};

}  // namespace engine
