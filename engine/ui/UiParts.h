#pragma once
// The UI components of one object, sorted by kind, as the canvas pass, layout and raycasts read
// them every frame. Looked up by type once and kept until the object's component list changes
// (a component added or removed), which the lookup notices by comparing the components' ids;
// so a lookup costs a few comparisons instead of a dynamic_cast per component and kind.
// Enabled flags are not cached: readers check Enabled() themselves.
//
// Main thread only, like the object table the ids come from. The reference stays valid until
// the object's components change.

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class ImageMask;
class LayoutElement;
class LayoutGroup;
class RectMask;

struct UiParts {
  Canvas* canvas = nullptr;        // the first Canvas
  RectMask* rectMask = nullptr;    // the first RectMask (an ImageMask is one too)
  ImageMask* imageMask = nullptr;  // the first ImageMask
  ContentSizeFitter* fitter = nullptr;
  LayoutElement* layoutElement = nullptr;
  std::vector<CanvasGroup*> groups;
  std::vector<Graphic*> graphics;
  std::vector<LayoutGroup*> layoutGroups;
};

const UiParts& UiPartsOf(const GameObject& object);

}  // namespace engine
