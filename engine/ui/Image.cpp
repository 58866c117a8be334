/*
 * Draws a sprite or a solid rectangle, whole or partly filled, and answers size and coverage
 * questions about it. Draw and DrawShape both go through DrawAs, which picks texture and tint,
 * fits the rect, sets the clip and then draws a full quad, a cut quad or a radial sector. The
 * sprite lookup is cached in mutable members, so const calls can refresh it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

const SpriteAsset* Image::Asset() const {
  if (sprite.empty()) return nullptr;
  Renderer* r = GetEngine().GetSubsystem<Renderer>();
  if (!r || !r->IsOpen()) return nullptr;
  return &r->Textures().Get(sprite);
}

Vector2 Image::PreferredSize() const {
  // A placeholder's dimensions are not the real sprite's, so layout falls back to the rect size.
  if (const SpriteAsset* a = Asset(); a && !a->placeholder) return {float(a->width), float(a->height)};
  return Graphic::PreferredSize();
}

const SpriteAsset* Image::AssetFor(Renderer& renderer) const {
  if (sprite.empty() || !renderer.IsOpen()) return nullptr;
  TextureCache& cache = renderer.Textures();
  // The pointer refers into the texture cache, so a new generation, renderer or path forces a
  // fresh lookup; kept past a cleared cache it could dangle.
  if (!_asset || _assetRenderer != &renderer || _assetGeneration != cache.Generation() ||
      _assetSprite != sprite) {
    _asset = &cache.Get(sprite);
    _assetSprite = sprite;
    _assetRenderer = &renderer;
    _assetGeneration = cache.Generation();
  }
  return _asset;
}

engine::Rect Image::DrawnRect(const engine::Rect& local, int texW, int texH) const {
  if (!preserveAspect || texW <= 0 || texH <= 0 || local.height <= 0) return local;
  float aspect = float(texW) / float(texH);
  // A rect wider than the sprite keeps its height and is centred sideways: a square sprite in a
  // 200 by 100 rect becomes 100 wide, starting 50 in.
  if (local.width / local.height > aspect) {
    float w = local.height * aspect;
    return {local.x + (local.width - w) * 0.5f, local.y, w, local.height};
  }
  float h = local.width / aspect;
  return {local.x, local.y + (local.height - h) * 0.5f, local.width, h};
}

bool Image::CoversOpaquely(const UiDrawItem& item, Vector2 size) const {
  // Sprites are refused outright, since their own alpha may let the background through.
  if (!sprite.empty() || item.clipped || item.shape || !Enabled()) return false;
  if (type != ImageType::Simple && fillAmount < 1.0f) return false;
  if (DrawColor(item).a < 1.0f || item.rect.width <= 0 || item.rect.height <= 0) return false;
  // The rectangle DrawTextureQuad fills for an upright quad.
  const Affine2D& m = item.toScreen;
  const Vector2 p0 = m.TransformPoint(item.rect.Min());
  const Vector2 ex = m.TransformPoint({item.rect.XMax(), item.rect.y}) - p0;
  const Vector2 ey = m.TransformPoint({item.rect.x, item.rect.YMax()}) - p0;
  // Same tolerance as DrawTextureQuad's upright case. A rotated quad answers false even if it
  // happens to cover the output.
  if (std::fabs(ex.y) >= 1e-3f || std::fabs(ey.x) >= 1e-3f) return false;
  const float x0 = std::min(p0.x, p0.x + ex.x), y0 = std::min(p0.y, p0.y + ey.y);
  return x0 <= 0.0f && y0 <= 0.0f && x0 + std::fabs(ex.x) >= size.x && y0 + std::fabs(ey.y) >= size.y;
}

void Image::Draw(Renderer& renderer, const UiDrawItem& item) {
  DrawAs(renderer, item, false);
}

void Image::DrawShape(Renderer& renderer, const UiDrawItem& item) {
  DrawAs(renderer, item, true);
}

void Image::DrawAs(Renderer& renderer, const UiDrawItem& item, bool shape) {
  engine::Rect local = item.rect;
  Color tint = shape ? Color::White() : DrawColor(item);
  SDL_Texture* texture = renderer.WhiteTexture();
  // Without a sprite these sizes feed only the source cut of a partial fill; preserveAspect has no
  // effect on a solid image.
  int texW = 4, texH = 4;
  if (const SpriteAsset* a = AssetFor(renderer)) {
    texture = a->texture;
    texW = a->width;
    texH = a->height;
    if (a->placeholder)
      tint = Color::White().WithAlpha(shape ? 1.0f : item.alpha);
    else
      local = DrawnRect(local, texW, texH);
  }
  if (tint.a <= 0.0f || local.width <= 0 || local.height <= 0) return;
  ApplyClip(renderer, item);
  if (type == ImageType::Simple || fillAmount >= 1.0f) {
    DrawTextureQuad(renderer, texture, nullptr, local, item.toScreen, tint);
    return;
  }
  float fill = Clamp01(fillAmount);
  if (fill <= 0.0f) return;
  if (fillMethod == FillMethod::Radial360) {
    DrawRadial(renderer, texture, local, item.toScreen, tint);
    return;
  }
  // Cut the rect and the matching part of the texture (texture rows run top-down).
  engine::Rect part = local;
  SDL_Rect src{0, 0, texW, texH};
  if (fillMethod == FillMethod::Horizontal) {
    part.width = local.width * fill;
    // At least one column is kept, so a tiny fill never yields an empty source. Fill 0.25 of a 100
    // pixel wide sprite takes 25 columns, from column 75 on when filling from the right.
    src.w = std::max(1, int(std::lround(texW * fill)));
    if (fillOrigin == 1) {
      part.x = local.XMax() - part.width;
      src.x = texW - src.w;
    }
  } else {
    // Local y runs up but texture rows run down, so a fill from the bottom pairs the low part of
    // the rect with the last rows.
    part.height = local.height * fill;
    src.h = std::max(1, int(std::lround(texH * fill)));
    if (fillOrigin == 1)
      part.y = local.YMax() - part.height;
    else
      src.y = texH - src.h;
  }
  DrawTextureQuad(renderer, texture, &src, part, item.toScreen, tint);
}

void Image::DrawRadial(Renderer& renderer, SDL_Texture* texture, const engine::Rect& local, const Affine2D& m,
                       Color tint) const {
  const float fill = Clamp01(fillAmount);
  static constexpr float kStartAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  float start = kStartAngle[std::clamp(fillOrigin, 0, 3)] * kDeg2Rad;
  // Local y is up, so angles grow anticlockwise. Origin 2 starts at 90 degrees; a clockwise
  // quarter sweeps by -90 and ends at 0, the right side.
  float sweep = fill * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
  Vector2 c = local.Center();
  float hw = local.width * 0.5f, hh = local.height * 0.5f;
  SDL_Color col;
  tint.ToRgba8(col.r, col.g, col.b, col.a);
  auto vertex = [&](Vector2 p) {
    Vector2 s = m.TransformPoint(p);
    SDL_Vertex v;
    v.position = {s.x, s.y};
    v.color = col;
    v.tex_coord = {(p.x - local.x) / local.width, 1.0f - (p.y - local.y) / local.height};
    return v;
  };
  // Points on the rect's edge along the sweep; corners inserted where the sweep turns one.
  std::vector<Vector2> edge;
  // Goes from the centre to whichever side the direction meets first. A direction parallel to a
  // side gets a huge distance to it, which avoids dividing by zero and loses the min.
  auto onEdge = [&](float a) {
    Vector2 d{std::cos(a), std::sin(a)};
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
  };
  const int steps = std::max(8, int(std::ceil(96 * fill)));
  for (int i = 0; i <= steps; ++i) edge.push_back(onEdge(start + sweep * float(i) / float(steps)));
  std::vector<SDL_Vertex> verts;
  verts.push_back(vertex(c));
  for (auto& p : edge) verts.push_back(vertex(p));
  std::vector<int> idx;
  // A fan around vertex 0, the centre: each pair of neighbouring edge points closes one triangle.
  for (int i = 1; i + 1 < int(verts.size()); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  renderer.DrawGeometry(texture, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

}  // namespace engine
