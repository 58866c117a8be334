#pragma once
// Keeps a UI element's pivot inside the screen: the screen's corners, taken once at creation
// in the space of the element's parent, bound its local position every frame (the element's
// extent may overhang the edge).
//
// UI elements live in their canvas's space, so the canvas mapping of the element plays the
// part of the UI camera here.

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class DragLimit : public engine::Component {
 public:
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;  // parent's local space

  void ComputeBounds();

  std::string TypeName() const override { return "DragLimit"; }
  static void Register(engine::TypeBuilder<DragLimit>& t);

 protected:
  void Awake() override { ComputeBounds(); }
  void Update() override;
};

}  // namespace game
