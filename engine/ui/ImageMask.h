#pragma once
// Clips everything below it to the shape of the Image on its own object: children are drawn
// only where that image's sprite is not fully transparent, and a tap outside the shape does not
// reach them. The mask is a RectMask too (the shape lies inside the rect), so code that looks
// for an object's mask finds it, and switching it off (SetEnabled(false)) shows the children
// unclipped. The image itself is drawn as usual; disable that Image to keep only its shape.
// Without an Image with a sprite it clips to its rect alone. Masks nest with each other and
// with RectMasks: the visible part is the intersection.
//
// Drawn through the renderer's mask groups (Renderer::BeginMask): the children are drawn into
// an offscreen target of the mask's size, cut by the shape and copied to the screen.

#include "engine/ui/RectMask.h"

namespace engine {

class Image;
struct UiShapeMask;
struct Vector2;

class ImageMask : public RectMask {
 public:
  // The Image on this object giving the shape (enabled or not), or null without one or its sprite.
  Image* ShapeImage() const;

  static void Register(TypeBuilder<ImageMask>& t);
  std::string TypeName() const override { return "ImageMask"; }
};

// Whether a window point lies inside a mask's shape and every shape around it.
bool ShapeContains(const UiShapeMask& shape, Vector2 screen);

}  // namespace engine
