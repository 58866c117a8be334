#pragma once
// The base of everything a canvas draws (Image, Text). A Graphic draws into its object's
// RectTransform rect and is a raycast target unless raycastTarget is off.
//
// The colour drawn is color x the state tint a Selectable sets (hover, press, disabled) x the
// alpha of every CanvasGroup above.

#include <memory>

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

class Canvas;
class Image;
class ImageMask;
class Renderer;
class RectTransform;
struct UiShapeMask;

// One graphic as the canvas pass sees it this frame.
struct UiDrawItem {
  class Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  Affine2D toScreen;           // the graphic's local space -> window pixels
  Rect rect;                   // the object's rect in its local space, as laid out
  float alpha = 1.0f;          // product of the CanvasGroups above
  bool clipped = false;        // a RectMask above: only `clip` is visible
  Rect clip;                   // window pixels
  bool blocksRaycasts = true;  // no CanvasGroup above turns raycasts off
  // The innermost ImageMask above (null: none): only its image's shape is visible.
  std::shared_ptr<const UiShapeMask> shape;
};

// An ImageMask as the graphics below it see it: the mask's Image as it is drawn (the shape),
// and the mask above this one.
struct UiShapeMask {
  const ImageMask* mask = nullptr;
  Image* image = nullptr;
  UiDrawItem item;  // where and how the image is drawn
  std::shared_ptr<const UiShapeMask> outer;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform& GetRectTransform() const;
  // Set by Selectable transitions; multiplied into the drawn colour.
  Color stateTint = Color::White();

  virtual void Draw(Renderer& renderer, const UiDrawItem& item) = 0;
  // Whether a point of this graphic's local space counts as a hit (the rect by default).
  virtual bool HitTest(Vector2 local) const;
  // The size layout groups and fitters use when nothing says otherwise (the current size).
  virtual Vector2 PreferredSize() const;

  // The colour drawn for this item, alpha included.
  Color DrawColor(const UiDrawItem& item) const;
  static void Register(TypeBuilder<Graphic>& t);
};

// Draws `src` of a texture (null: all of it) onto `local`, a rect in the space `toScreen` maps
// to window pixels, honouring rotation and mirroring. Sets no clip.
void DrawTextureQuad(Renderer& renderer, SDL_Texture* texture, const SDL_Rect* src, const Rect& local,
                     const Affine2D& toScreen, Color tint);
// Applies the item's mask clip (or clears it).
void ApplyClip(Renderer& renderer, const UiDrawItem& item);

}  // namespace engine
