#pragma once
// The renderer's mask groups, as a replay draws them: the shape of a group is drawn into one
// offscreen target and its content into another, both the size of the group's bounds; the
// group's end reads both back, keeps the content where the shape's alpha is not zero and copies
// the result to the target below (the screen, or the group around it). Groups nest, one set of
// targets per depth, kept for the next frame.
//
// While a group is open, primitives are drawn offset by Origin() (its target's top-left in
// window pixels). A group whose bounds are empty, or inside a skipped one, draws nothing
// (Skipping()); without render-target support the shape is skipped and the content drawn
// unmasked, which logs once.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

class MaskCompositor {
 public:
  explicit MaskCompositor(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~MaskCompositor();
  MaskCompositor(const MaskCompositor&) = delete;
  MaskCompositor& operator=(const MaskCompositor&) = delete;

  // Before a replay: closes what a malformed list left open and draws to the screen again.
  void Reset();
  void Begin(const SDL_Rect& bounds);
  void ShapeDone();
  // True when the group's result was drawn (one draw call).
  bool End();

  bool Skipping() const;
  SDL_Point Origin() const;

 private:
  enum class Mode { Active, Skip, Unmasked };
  struct Group {
    Mode mode;
    SDL_Rect rect;  // window pixels
    bool inShape;
    size_t depth;  // index into _targets (Active only)
  };
  struct Targets {
    SDL_Texture* shape = nullptr;
    SDL_Texture* content = nullptr;
    SDL_Texture* result = nullptr;
    int w = 0, h = 0;
    std::vector<uint32_t> alpha;  // the shape read back, ARGB
  };
  bool Ensure(Targets& t, int w, int h);
  SDL_Texture* OuterTarget() const;
  SDL_Point OuterOrigin() const;
  size_t ActiveDepth() const;

  SDL_Renderer* _renderer;
  std::vector<Group> _open;
  std::vector<Targets> _targets;
  std::vector<uint32_t> _pixels;
  bool _reported = false;
};

}  // namespace engine
