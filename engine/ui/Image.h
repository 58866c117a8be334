#pragma once
// A sprite (PNG or SVG under the content folder) or, without one, a solid rectangle of its
// colour, stretched over the object's rect. Filled images show fillAmount of themselves,
// cut horizontally, vertically or as a clockwise/anticlockwise sector.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class TypeBuilder;

struct SpriteAsset;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Draw(Renderer& renderer, const UiDrawItem& item) override;
  // Draws the image's shape for an ImageMask: as Draw does, but opaque white, whatever the
  // colour and fades, so only the sprite's own alpha counts.
  void DrawShape(Renderer& renderer, const UiDrawItem& item);
  // The sprite's own size once it has been loaded, else the rect size.
  Vector2 PreferredSize() const override;
  // The loaded sprite, or null without a renderer or sprite.
  const SpriteAsset* Asset() const;
  // The part of `rect` the sprite covers (all of it unless preserveAspect narrows it).
  engine::Rect DrawnRect(const engine::Rect& rect, int texW, int texH) const;
  // Whether drawing `item` paints every pixel of an output of `size` opaquely: a solid,
  // unclipped, unmasked, upright rectangle over all of it (the backdrop of a full-screen panel).
  bool CoversOpaquely(const UiDrawItem& item, Vector2 size) const;

  static void Register(TypeBuilder<Image>& t);
  std::string TypeName() const override { return "Image"; }

 private:
  // The sprite for `renderer`, kept while the sprite path and the renderer's texture cache are
  // the same (a path lookup per draw costs more than the draw's own work).
  const SpriteAsset* AssetFor(Renderer& renderer) const;
  void DrawAs(Renderer& renderer, const UiDrawItem& item, bool shape);
  void DrawRadial(Renderer& renderer, SDL_Texture* texture, const Rect& local, const Affine2D& m,
                  Color tint) const;

  mutable const SpriteAsset* _asset = nullptr;
  mutable std::string _assetSprite;
  mutable const Renderer* _assetRenderer = nullptr;
  mutable uint64_t _assetGeneration = 0;
};

}  // namespace engine
