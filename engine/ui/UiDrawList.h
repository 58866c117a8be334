#pragma once
// Walks every canvas of the engine and lists its graphics in draw order with their screen
// matrix, the CanvasGroup alpha and the mask clip that apply. The canvas pass draws the list
// front to back; raycasts walk it from the end. Rebuilt per use (the trees are small).

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::vector<UiDrawItem> BuildUiDrawList(Engine& engine);

// Screen-aligned bounds of a local rect under a matrix.
Rect ScreenBounds(const Affine2D& toScreen, const Rect& local);

}  // namespace engine
