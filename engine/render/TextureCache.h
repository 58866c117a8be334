#pragma once
// Sprites loaded from PNG or SVG files under the content folder, one texture per file for the
// life of the renderer. A file that is missing or cannot be decoded logs one error naming it
// and is served as a magenta placeholder from then on, so the game keeps running and the hole
// is visible on screen.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

namespace engine {

class Renderer;

struct SpriteAsset {
  SDL_Texture* texture = nullptr;  // owned by the cache
  int width = 0;                   // pixels of the decoded image (the SVG's own size)
  int height = 0;
  std::string path;          // as asked for
  bool placeholder = false;  // the file failed; draw the magenta rectangle
};

// The content folder sprites, fonts and scenes are found under; "content" of the source tree
// unless set (the runner and tests may point it elsewhere).
const std::filesystem::path& ContentRoot();
void SetContentRoot(std::filesystem::path root);
// An absolute path stays as it is; anything else is taken under ContentRoot().
std::filesystem::path ResolveContentPath(std::string_view path);

class TextureCache {
 public:
  explicit TextureCache(Renderer& renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Never null. The reference stays valid until Clear() or the cache is destroyed.
  const SpriteAsset& Get(std::string_view path);
  // Files decoded so far (placeholders included), for tests and benchmarks.
  size_t LoadCount() const { return _loads; }
  void Clear();
  // Changes on Clear() and differs between caches, so a sprite kept beside the generation it was
  // got in is still valid while the two match.
  uint64_t Generation() const { return _generation; }

 private:
  Renderer& _renderer;
  std::unordered_map<std::string, std::unique_ptr<SpriteAsset>> _sprites;
  SDL_Texture* _magenta = nullptr;
  size_t _loads = 0;
  uint64_t _generation = 0;
};

}  // namespace engine
