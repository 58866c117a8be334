/*
 * Loads each sprite path once, on first request, and hands out the same asset from then on,
 * failures included. A failed load shares one magenta texture owned by the cache itself, while
 * real textures belong to their entries. The content root is process-wide state, read whenever a
 * relative path is resolved, so changing it does not affect sprites already cached.
 */
#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/files/ContentFolder.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::filesystem::path& RootStorage() {
  static std::filesystem::path root = ContentFolder::Locate();
  return root;
}
// One counter serves every cache and starts at 1, so a stored generation of 0 matches none.
uint64_t NextGeneration() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

const std::filesystem::path& ContentRoot() {
  return RootStorage();
}
void SetContentRoot(std::filesystem::path root) {
  RootStorage() = std::move(root);
}

std::filesystem::path ResolveContentPath(std::string_view path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : ContentRoot() / p;
}

TextureCache::TextureCache(Renderer& renderer) : _renderer(renderer), _generation(NextGeneration()) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xffff00ffu);
  _magenta = _renderer.CreateTexture(s);
  SDL_FreeSurface(s);
}

TextureCache::~TextureCache() {
  Clear();
  if (_magenta) SDL_DestroyTexture(_magenta);
}

void TextureCache::Clear() {
  // Placeholder entries all point at _magenta, which must survive for later failures and is
  // destroyed once, in the destructor.
  for (auto& [key, sprite] : _sprites)
    if (!sprite->placeholder && sprite->texture) SDL_DestroyTexture(sprite->texture);
  _sprites.clear();
  _generation = NextGeneration();
}

// The key is the path as written, so a relative and an absolute path to one file load it twice.
const SpriteAsset& TextureCache::Get(std::string_view path) {
  auto it = _sprites.find(std::string(path));
  if (it != _sprites.end()) return *it->second;

  auto sprite = std::make_unique<SpriteAsset>();
  sprite->path = std::string(path);
  ++_loads;
  auto file = ResolveContentPath(path);
  std::string why;
  SDL_Surface* surface = nullptr;
  std::error_code ec;
  if (path.empty()) {
    why = "no file named";
  } else if (!std::filesystem::is_regular_file(file, ec)) {
    why = "file not found";
  } else {
    surface = IMG_Load(file.string().c_str());
    if (!surface)
      why = IMG_GetError();
    else if (surface->w <= 0 || surface->h <= 0)
      why = "the image is empty";
  }
  if (surface && why.empty()) {
    sprite->texture = _renderer.CreateTexture(surface);
    sprite->width = surface->w;
    sprite->height = surface->h;
    if (sprite->texture)
      Log::Debug("Sprite loaded: " + file.string());
    else
      why = "texture upload failed";
  }
  if (surface) SDL_FreeSurface(surface);
  if (!why.empty()) {
    Log::Error("Sprite " + file.string() + ": cannot load (" + why +
               "); drawing a magenta placeholder. Expected a PNG or SVG file under " +
               ContentRoot().string());
    sprite->texture = _magenta;
    // A nominal size for layout; the texture itself is 4 by 4.
    sprite->width = sprite->height = 64;
    sprite->placeholder = true;
  }
  // Taken before the move: the asset lives on the heap, so neither the move nor a later rehash
  // shifts it.
  auto& ref = *sprite;
  _sprites.emplace(std::string(path), std::move(sprite));
  return ref;
}

}  // namespace engine
