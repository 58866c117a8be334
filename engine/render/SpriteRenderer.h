#pragma once
// A sprite in world space, drawn by the world pass through the main camera. Order: by
// sortingOrder, then hierarchy order (depth first, later siblings on top).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

class Renderer;

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // path under the content folder (PNG or SVG)
  Color color = Color::White();
  int sortingOrder = 0;
  float pixelsPerUnit = 100.0f;
  bool flipX = false;
  bool flipY = false;

  static void Register(TypeBuilder<SpriteRenderer>& t);
  std::string TypeName() const override { return "SpriteRenderer"; }
  // Enabled sprites on active objects, in every engine: with none the world pass skips its
  // scene walk (a UI-only screen has hundreds of objects and no sprite).
  static int EnabledCount() { return s_enabled; }

 protected:
  void OnEnable() override { ++s_enabled; }
  void OnDisable() override { --s_enabled; }

 private:
  static inline int s_enabled = 0;
};

// Draws the world: the camera background inside the letterbox, then every active sprite.
void DrawWorld(Renderer& renderer);

}  // namespace engine
