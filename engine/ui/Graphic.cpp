/*
 * Gives canvas graphics their shared defaults and turns a rect in local space into one textured
 * quad on screen. Image, for one, takes its tint from DrawColor, sets the clip with ApplyClip and
 * then calls DrawTextureQuad, which leaves the clip alone. Local y runs up while window y runs
 * down, so flips are worked out from the transformed edges.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"

namespace engine {

RectTransform& Graphic::GetRectTransform() const {
  RectTransform* rt = GetGameObject().GetRectTransform();
  // UI components need a RectTransform; a plain object is a content error caught here once.
  if (!rt) throw std::logic_error("UI graphic on '" + GetGameObject().Path() + "' needs a RectTransform");
  return *rt;
}

bool Graphic::HitTest(Vector2 local) const {
  RectTransform* rt = GetGameObject().GetRectTransform();
  return rt && rt->GetRect().Contains(local);
}

Vector2 Graphic::PreferredSize() const {
  RectTransform* rt = GetGameObject().GetRectTransform();
  return rt ? rt->Size() : Vector2{};
}

Color Graphic::DrawColor(const UiDrawItem& item) const {
  Color c = color * stateTint;
  c.a *= item.alpha;
  return c;
}

void DrawTextureQuad(Renderer& renderer, SDL_Texture* texture, const SDL_Rect* src, const Rect& local,
                     const Affine2D& m, Color tint) {
  if (local.width <= 0 || local.height <= 0) return;
  // Three transformed corners fix the whole quad: ex is the screen image of the rect's bottom
  // edge, ey that of its left edge.
  Vector2 p0 = m.TransformPoint(local.Min());
  Vector2 ex = m.TransformPoint({local.XMax(), local.y}) - p0;
  Vector2 ey = m.TransformPoint({local.x, local.YMax()}) - p0;
  int flip = SDL_FLIP_NONE;
  constexpr float kEps = 1e-3f;
  if (std::fabs(ex.y) < kEps && std::fabs(ey.x) < kEps) {
    float x0 = std::min(p0.x, p0.x + ex.x), y0 = std::min(p0.y, p0.y + ey.y);
    if (ex.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    // Unmirrored, ey points up the screen and its y is negative; a positive one means the quad is
    // upside down.
    if (ey.y > 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dst{x0, y0, std::fabs(ex.x), std::fabs(ey.y)};
    if (dst.w < 0.01f || dst.h < 0.01f) return;
    renderer.DrawTexture(texture, src, dst, tint, 0.0, SDL_RendererFlip(flip));
    return;
  }
  float w = ex.Magnitude(), h = ey.Magnitude();
  if (w < 0.01f || h < 0.01f) return;
  Vector2 centre = p0 + (ex + ey) * 0.5f;
  // A sideways mirror needs no flag of its own: the half turn it adds to this angle and the
  // vertical flip below together produce it.
  double angle = std::atan2(ex.y, ex.x) * kRad2Deg;
  // y grows down on screen, so an unmirrored rect has a negative cross product here.
  if (Vector2::Cross(ex, ey) > 0) flip |= SDL_FLIP_VERTICAL;
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  renderer.DrawTexture(texture, src, dst, tint, angle, SDL_RendererFlip(flip));
}

void ApplyClip(Renderer& renderer, const UiDrawItem& item) {
  if (item.clipped)
    renderer.SetClip(item.clip);
  else
    renderer.SetClip(std::nullopt);
}

}  // namespace engine
