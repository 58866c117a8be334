/*
 * Paints the world layer: the background fills the letterboxed area first, then enabled sprites go
 * over it in ascending sortingOrder. Each sprite's world matrix is split into a centre, axis
 * scales and an angle, because DrawTexture takes an upright rectangle plus a rotation.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

void DrawWorld(Renderer& renderer) {
  Engine& engine = renderer.GetEngine();
  Letterbox vp = Display::Of(engine).Fit();
  Camera* camera = Camera::Main(engine);
  Color background = camera ? camera->backgroundColor : Color::FromRgba8(49, 77, 121);
  renderer.FillRect(SDL_FRect{vp.offset.x, vp.offset.y, vp.size.x, vp.size.y}, background);

  std::vector<SpriteRenderer*> sprites;
  if (SpriteRenderer::EnabledCount() > 0) sprites = engine.FindObjectsOfType<SpriteRenderer>();
  std::erase_if(sprites, [](SpriteRenderer* s) { return !s->Enabled() || s->sprite.empty(); });
  // Stable, so sprites of equal order keep the sequence the search returned.
  std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  // Without a camera the view is 19.2 units tall: a 960 pixel high area gives 50 pixels per unit.
  float ppu = camera ? camera->PixelsPerUnit(vp) : vp.size.y / 19.2f;
  for (SpriteRenderer* s : sprites) {
    const SpriteAsset& asset = renderer.Textures().Get(s->sprite);
    const Transform& t = s->GetTransform();
    Affine2D m = t.LocalToWorldMatrix();
    Vector2 centre = m.TransformPoint({0, 0});
    Vector2 screen = camera ? camera->WorldToScreen(centre, vp) : DefaultWorldToScreen(centre, vp);
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    // The floor keeps a zero or negative setting from dividing by zero or giving a negative size.
    float units = std::max(s->pixelsPerUnit, 1e-3f);
    float w = asset.width / units * sx * ppu, h = asset.height / units * sy * ppu;
    // Negated because DrawTexture turns clockwise on screen.
    double angle = -std::atan2(m.b, m.a) * kRad2Deg;
    int flip = SDL_FLIP_NONE;
    if (s->flipX != (m.Determinant() < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (s->flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dst{screen.x - w * 0.5f, screen.y - h * 0.5f, w, h};
    // A placeholder ignores the sprite's own tint.
    renderer.DrawTexture(asset.texture, nullptr, dst, asset.placeholder ? Color::White() : s->color, angle,
                         SDL_RendererFlip(flip));
  }
}

}  // namespace engine
