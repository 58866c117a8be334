/*
 * Keeps an object on the screen by clamping its local position to limits taken from two opposite
 * display corners. ComputeBounds puts the corners into the parent's space, the space in which
 * Update compares them.
 */
#include "game/toolkit/DragLimit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScreenMapping.h"
#include "engine/render/Display.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

void DragLimit::ComputeBounds() {
  const engine::Vector2 screen = engine::Display::Of(GetEngine()).Size();
  // Window pixels run y down: the bottom-left corner is (0, height).
  engine::Vector2 bottomLeft = engine::ScreenToWorldFor(GetGameObject(), {0.0f, screen.y});
  engine::Vector2 topRight = engine::ScreenToWorldFor(GetGameObject(), {screen.x, 0.0f});
  // Without a parent, local and world positions are the same and need no conversion.
  if (const engine::Transform* parent = GetTransform().Parent()) {
    bottomLeft = parent->InverseTransformPoint(bottomLeft);
    topRight = parent->InverseTransformPoint(topRight);
  }
  minX = bottomLeft.x;
  minY = bottomLeft.y;
  maxX = topRight.x;
  maxY = topRight.y;
}

void DragLimit::Update() {
  engine::Transform& t = GetTransform();
  const engine::Vector3 p = t.LocalPosition();
  // std::clamp needs lo <= hi; a rotated or mirrored parent could swap them.
  const float x = std::clamp(p.x, std::min(minX, maxX), std::max(minX, maxX));
  const float y = std::clamp(p.y, std::min(minY, maxY), std::max(minY, maxY));
  // Written only on a change; z is forced to 0. With limits -5 and 5, an x of 6.2 becomes 5. The
  // object's origin is limited, not its edges, so part of it can still reach past the screen.
  if (x != p.x || y != p.y || p.z != 0.0f) t.SetLocalPosition({x, y, 0.0f});
}

void DragLimit::Register(engine::TypeBuilder<DragLimit>& t) {
  t.Field("minX", &DragLimit::minX).Field("maxX", &DragLimit::maxX).Field("minY", &DragLimit::minY).Field("maxY", &DragLimit::maxY);
}

}  // namespace game
