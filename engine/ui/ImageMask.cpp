#include "engine/ui/ImageMask.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

// A sprite's alpha channel, decoded once per file for hit tests (textures cannot be read back).
struct AlphaMap {
  int w = 0, h = 0;
  std::vector<uint8_t> alpha;  // rows top-down; empty: the file failed, the shape is its rect
};

// Decoded again after the renderer's texture cache was cleared (a reload of changed files).
const AlphaMap& AlphaOf(const std::string& path, uint64_t generation) {
  static std::unordered_map<std::string, AlphaMap> maps;
  static uint64_t decodedIn = 0;
  if (generation != decodedIn) {
    maps.clear();
    decodedIn = generation;
  }
  auto [it, fresh] = maps.try_emplace(path);
  if (!fresh) return it->second;
  AlphaMap& map = it->second;
  SDL_Surface* loaded = IMG_Load(ResolveContentPath(path).string().c_str());
  SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (argb && argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
    map.w = argb->w;
    map.h = argb->h;
    map.alpha.resize(size_t(map.w) * size_t(map.h));
    for (int y = 0; y < map.h; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < map.w; ++x)
        map.alpha[size_t(y) * size_t(map.w) + size_t(x)] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
  }
  if (argb) SDL_FreeSurface(argb);
  if (loaded) SDL_FreeSurface(loaded);
  return map;
}

bool InsideOne(const UiShapeMask& shape, Vector2 screen) {
  const Affine2D& m = shape.item.toScreen;
  if (std::fabs(m.Determinant()) < 1e-9f) return false;
  const Vector2 local = m.Inverse().TransformPoint(screen);
  // A renderer whose window did not open has no texture cache: the file is decoded all the same.
  Renderer* renderer = shape.image->GetEngine().GetSubsystem<Renderer>();
  const uint64_t generation = renderer && renderer->IsOpen() ? renderer->Textures().Generation() : 0;
  const AlphaMap& map = AlphaOf(shape.image->sprite, generation);
  const Rect drawn = shape.image->DrawnRect(shape.item.rect, map.w, map.h);
  if (!drawn.Contains(local) || drawn.width <= 0 || drawn.height <= 0) return false;
  if (map.alpha.empty()) return true;
  const float u = (local.x - drawn.x) / drawn.width, v = (local.y - drawn.y) / drawn.height;
  const int x = std::clamp(int(u * float(map.w)), 0, map.w - 1);
  const int y = std::clamp(int((1.0f - v) * float(map.h)), 0, map.h - 1);
  return map.alpha[size_t(y) * size_t(map.w) + size_t(x)] > 0;
}

}  // namespace

Image* ImageMask::ShapeImage() const {
  Image* image = GetGameObject().GetComponent<Image>();
  return image && !image->sprite.empty() ? image : nullptr;
}

bool ShapeContains(const UiShapeMask& shape, Vector2 screen) {
  for (const UiShapeMask* s = &shape; s; s = s->outer.get())
    if (!InsideOne(*s, screen)) return false;
  return true;
}

}  // namespace engine
