#pragma once
// The orthographic camera world-space objects are seen through. It looks down at its
// object's position; orthographicSize is half the visible height in world units, and the
// view fills the same letterboxed area as the UI canvas. The first active camera in the scene
// is the one used; without one the world is drawn as if a default camera sat at the origin.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

struct Letterbox;

class Camera : public Component {
 public:
  float orthographicSize = 9.6f;  // 1 unit = 100 canvas units on the 1920-high canvas
  Color backgroundColor = Color::FromRgba8(49, 77, 121);

  // Window pixels (y down) of a world point and back, for a window letterbox.
  Vector2 WorldToScreen(Vector2 world, const Letterbox& viewport) const;
  Vector2 ScreenToWorld(Vector2 screen, const Letterbox& viewport) const;
  float PixelsPerUnit(const Letterbox& viewport) const;

  // The camera the world pass uses: the first active and enabled one, or null.
  static Camera* Main(Engine& engine);

  static void Register(TypeBuilder<Camera>& t);
  std::string TypeName() const override { return "Camera"; }

 protected:
  void OnEnable() override { ++s_enabled; }
  void OnDisable() override { --s_enabled; }

 private:
  // Enabled cameras on active objects, in every engine: with none Main() needs no scene walk.
  static inline int s_enabled = 0;
};

// The default view when there is no camera: origin-centred, size 9.6.
Vector2 DefaultWorldToScreen(Vector2 world, const Letterbox& viewport);

}  // namespace engine
