#include "engine/render/LightBand.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Point {
  Vector2 p;
  float glow;  // 0 at the band's edges, 1 on its centre line
};

// Keeps the part of a convex polygon where f(p) >= 0 (f linear), interpolating the glow.
template <class F>
std::vector<Point> ClipHalf(const std::vector<Point>& in, F&& f) {
  std::vector<Point> out;
  for (size_t i = 0, n = in.size(); i < n; ++i) {
    const Point& a = in[i];
    const Point& b = in[(i + 1) % n];
    const float fa = f(a.p), fb = f(b.p);
    if (fa >= 0) out.push_back(a);
    if ((fa >= 0) != (fb >= 0)) {
      const float t = fa / (fa - fb);
      out.push_back({a.p + (b.p - a.p) * t, a.glow + (b.glow - a.glow) * t});
    }
  }
  return out;
}

}  // namespace

void DrawLightBand(Renderer& renderer, SDL_Texture* texture, const Rect& local, const Affine2D& toScreen,
                   float moveTime, const LightBandStyle& style) {
  if (!texture || local.width <= 0 || local.height <= 0 || style.color.a <= 0) return;
  const float w = local.width, h = local.height;
  const float half = 0.5f * style.width * w;
  const float shear = style.slant * w / h;  // x shift per local unit of y
  const float span = w + 2.0f * half + std::fabs(shear) * h;
  // The band's centre line at the rect's vertical middle.
  const float centre = local.x - half - 0.5f * std::fabs(shear) * h + span * std::clamp(moveTime, 0.0f, 1.0f);
  const float midY = local.y + 0.5f * h;
  // Signed distance along x from the centre line.
  auto along = [&](Vector2 p) { return p.x - (centre + shear * (p.y - midY)); };

  const std::vector<Point> rect = {{{local.x, local.y}, 0},
                                   {{local.XMax(), local.y}, 0},
                                   {{local.XMax(), local.YMax()}, 0},
                                   {{local.x, local.YMax()}, 0}};
  Uint8 r, g, b, a;
  style.color.ToRgba8(r, g, b, a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  for (int side = -1; side <= 1; side += 2) {
    // One half of the band: from the centre line out to its edge on this side.
    auto inside = [&](Vector2 p) { return side * along(p) >= 0 ? half - side * along(p) : -1.0f; };
    std::vector<Point> poly = ClipHalf(rect, [&](Vector2 p) { return side * along(p); });
    poly = ClipHalf(poly, [&](Vector2 p) { return half - side * along(p); });
    if (poly.size() < 3) continue;
    std::vector<SDL_Vertex> verts;
    verts.reserve(poly.size());
    for (Point& q : poly) {
      q.glow = std::clamp(inside(q.p) / half, 0.0f, 1.0f);
      const Vector2 s = toScreen.TransformPoint(q.p);
      SDL_Vertex v;
      v.position = {s.x, s.y};
      v.color = {r, g, b, static_cast<Uint8>(std::lround(a * q.glow))};
      v.tex_coord = {(q.p.x - local.x) / w, 1.0f - (q.p.y - local.y) / h};
      verts.push_back(v);
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < int(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer.Sdl(), texture, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
