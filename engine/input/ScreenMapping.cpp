/*
 * Converts window points to world points, choosing the space by where an object is drawn: its root
 * canvas, the main camera, or a fixed default view.
 */
#include "engine/input/ScreenMapping.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool ScreenToCanvasWorld(Engine& engine, Vector2 p, Vector2& world) {
  for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
    if (!c->IsRootCanvas()) continue;
    world = c->ScreenToCanvas(p);
    return true;
  }
  return false;
}

Vector2 ScreenToCameraWorld(Engine& engine, Vector2 p) {
  const Letterbox box = Display::Of(engine).Fit();
  if (Camera* cam = Camera::Main(engine)) return cam->ScreenToWorld(p, box);
  // The default view: origin-centred, 9.6 units half height.
  const float ppu = box.size.y / (2.0f * 9.6f);
  const Vector2 centre = box.offset + box.size * 0.5f;
  // With a 540 by 960 box at offset (0, 0), ppu is 50 and the centre is (270, 480), so (320, 430)
  // maps to (1, 1). The minus turns window y, which grows downwards, into world y up.
  return {(p.x - centre.x) / ppu, -(p.y - centre.y) / ppu};
}

Vector2 ScreenToWorldFor(const GameObject& object, Vector2 p) {
  if (object.GetRectTransform()) {
    // A RectTransform with no canvas above it falls through to the camera mapping.
    if (auto* canvas = object.GetComponentInParent<Canvas>(true)) return canvas->RootCanvas().ScreenToCanvas(p);
  }
  return ScreenToCameraWorld(object.GetEngine(), p);
}

}  // namespace engine
