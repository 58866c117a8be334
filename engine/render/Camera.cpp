/*
 * Converts points between world units and window pixels for an orthographic view centred on the
 * letterboxed area.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
// World y points up and pixel y down, hence the minus. With the eye at the origin, size 9.6 and a
// 1080 x 1920 viewport at offset 0, the scale is 1920 / 19.2 = 100 and (1, 2) lands on (640, 760).
Vector2 Project(Vector2 world, Vector2 eye, float size, const Letterbox& vp) {
  float ppu = vp.size.y / (2.0f * size);
  Vector2 centre = vp.offset + vp.size * 0.5f;
  return {centre.x + (world.x - eye.x) * ppu, centre.y - (world.y - eye.y) * ppu};
}
}  // namespace

float Camera::PixelsPerUnit(const Letterbox& vp) const {
  // The floor keeps a zero or negative size from dividing by zero or flipping the view.
  return vp.size.y / (2.0f * std::max(orthographicSize, 1e-4f));
}

Vector2 Camera::WorldToScreen(Vector2 world, const Letterbox& vp) const {
  return Project(world, GetTransform().Position().XY(), std::max(orthographicSize, 1e-4f), vp);
}

Vector2 Camera::ScreenToWorld(Vector2 screen, const Letterbox& vp) const {
  float ppu = PixelsPerUnit(vp);
  Vector2 centre = vp.offset + vp.size * 0.5f;
  Vector2 eye = GetTransform().Position().XY();
  return {eye.x + (screen.x - centre.x) / ppu, eye.y - (screen.y - centre.y) / ppu};
}

Camera* Camera::Main(Engine& engine) {
  // The count spans engines, so a nonzero one may still end in null below.
  if (s_enabled == 0) return nullptr;
  for (Camera* c : engine.FindObjectsOfType<Camera>())
    if (c->Enabled()) return c;
  return nullptr;
}

Vector2 DefaultWorldToScreen(Vector2 world, const Letterbox& viewport) {
  return Project(world, {}, 9.6f, viewport);
}

}  // namespace engine
