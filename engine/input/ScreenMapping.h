#pragma once
// Window points (pixels, y down) to the world spaces objects live in: UI objects in the space
// of their root canvas, other objects in the main camera's world (the default view when the
// scene has no camera).

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

// The space `object` is drawn in: its canvas for a UI element, else the camera's world.
Vector2 ScreenToWorldFor(const GameObject& object, Vector2 windowPoint);
// Through the first root canvas of the scene; false when there is none.
bool ScreenToCanvasWorld(Engine& engine, Vector2 windowPoint, Vector2& world);
Vector2 ScreenToCameraWorld(Engine& engine, Vector2 windowPoint);

}  // namespace engine
