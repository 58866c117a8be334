/*
 * Applies masks by reading pixels back to the CPU and using the shape as a yes-or-no stencil. Each
 * group runs Begin, shape drawing, ShapeDone, content drawing, End, and these calls switch the
 * render target as they go. The stack of open groups decides where drawing lands and whether it is
 * skipped. Groups refer to their textures by index, counting only active groups.
 */
#include "engine/render/MaskCompositor.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// The textures belong to the renderer, so this has to run before the renderer is destroyed.
MaskCompositor::~MaskCompositor() {
  for (Targets& t : _targets)
    for (SDL_Texture* tex : {t.shape, t.content, t.result})
      if (tex) SDL_DestroyTexture(tex);
}

void MaskCompositor::Reset() {
  if (!_open.empty()) SDL_SetRenderTarget(_renderer, nullptr);
  _open.clear();
}

size_t MaskCompositor::ActiveDepth() const {
  size_t n = 0;
  for (const Group& g : _open) n += g.mode == Mode::Active;
  return n;
}

// A skipped group silences everything nested in it. An unmasked one silences only its own shape,
// and checking the innermost group is enough because Begin turns any group opened during that
// shape into a skipped one.
bool MaskCompositor::Skipping() const {
  for (const Group& g : _open)
    if (g.mode == Mode::Skip) return true;
  return !_open.empty() && _open.back().mode == Mode::Unmasked && _open.back().inShape;
}

SDL_Point MaskCompositor::Origin() const {
  for (auto it = _open.rbegin(); it != _open.rend(); ++it)
    if (it->mode == Mode::Active) return {it->rect.x, it->rect.y};
  return {0, 0};
}

SDL_Texture* MaskCompositor::OuterTarget() const {
  for (auto it = _open.rbegin(); it != _open.rend(); ++it)
    if (it->mode == Mode::Active) return _targets[it->depth].content;
  return nullptr;
}

SDL_Point MaskCompositor::OuterOrigin() const {
  return Origin();
}

bool MaskCompositor::Ensure(Targets& t, int w, int h) {
  // Larger textures are reused as they are, so users must work with the group's rect and not the
  // texture size.
  if (t.shape && t.w >= w && t.h >= h) return true;
  for (SDL_Texture* tex : {t.shape, t.content, t.result})
    if (tex) SDL_DestroyTexture(tex);
  t = Targets{};
  // Grown in steps, so a mask that changes size a little does not reallocate every frame.
  w = (w + 63) / 64 * 64;
  // For example 130 becomes (130 + 63) / 64 * 64 = 192, while 128 stays 128.
  h = (h + 63) / 64 * 64;
  t.shape = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  t.content = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  // Streaming, because End fills it from CPU memory and it is never drawn into.
  t.result = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t.shape || !t.content || !t.result) {
    if (!_reported)
      Log::Error(std::string("Image masks: no offscreen targets (") + SDL_GetError() + "); drawn unmasked");
    _reported = true;
    for (SDL_Texture* tex : {t.shape, t.content, t.result})
      if (tex) SDL_DestroyTexture(tex);
    // Clears the freed pointers, so the destructor does not free them again and the next call
    // tries afresh.
    t = Targets{};
    return false;
  }
  SDL_SetTextureBlendMode(t.result, SDL_BLENDMODE_BLEND);
  t.w = w;
  t.h = h;
  return true;
}

void MaskCompositor::Begin(const SDL_Rect& bounds) {
  if (Skipping()) {
    // Even a group that draws nothing is pushed, so that its End pops this entry and not the group
    // around it.
    _open.push_back({Mode::Skip, {}, true, 0});
    return;
  }
  // Only what lands on the target below can show: the output, or the group around this one.
  SDL_Rect area{0, 0, 0, 0};
  SDL_GetRendererOutputSize(_renderer, &area.w, &area.h);
  for (const Group& g : _open) {
    SDL_Rect inner;
    if (g.mode == Mode::Active && !SDL_IntersectRect(&area, &g.rect, &inner)) inner = {0, 0, 0, 0};
    if (g.mode == Mode::Active) area = inner;
  }
  SDL_Rect rect;
  if (!SDL_IntersectRect(&bounds, &area, &rect)) {
    _open.push_back({Mode::Skip, {}, true, 0});
    return;
  }
  const size_t depth = ActiveDepth();
  // Growing may move the entries, so no reference into _targets may be held across Begin.
  if (_targets.size() <= depth) _targets.resize(depth + 1);
  if (!SDL_RenderTargetSupported(_renderer) || !Ensure(_targets[depth], rect.w, rect.h)) {
    if (!_reported) Log::Error("Image masks: this renderer has no offscreen targets; drawn unmasked");
    _reported = true;
    _open.push_back({Mode::Unmasked, rect, true, 0});
    return;
  }
  _open.push_back({Mode::Active, rect, true, depth});
  SDL_SetRenderTarget(_renderer, _targets[depth].shape);
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The texture still holds an earlier group's pixels; they must become transparent or they would
  // count as shape.
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
}

// Does nothing the second time for a group, which lets End call it for a group whose shape was
// never closed.
void MaskCompositor::ShapeDone() {
  if (_open.empty() || !_open.back().inShape) return;
  Group& g = _open.back();
  g.inShape = false;
  if (g.mode != Mode::Active) return;
  Targets& t = _targets[g.depth];
  t.alpha.resize(size_t(g.rect.w) * size_t(g.rect.h));
  const SDL_Rect all{0, 0, g.rect.w, g.rect.h};
  SDL_RenderSetClipRect(_renderer, nullptr);
  // Reads the current target, so it must come before the switch to the content texture. If it
  // fails, the zeros hide the whole content.
  if (SDL_RenderReadPixels(_renderer, &all, SDL_PIXELFORMAT_ARGB8888, t.alpha.data(), g.rect.w * 4) != 0)
    std::fill(t.alpha.begin(), t.alpha.end(), 0u);
  SDL_SetRenderTarget(_renderer, t.content);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
}

bool MaskCompositor::End() {
  if (_open.empty()) return false;
  ShapeDone();
  const Group g = _open.back();
  // Popped before the target and origin are looked up below, so that both describe the surrounding
  // group.
  _open.pop_back();
  if (g.mode != Mode::Active) return false;
  Targets& t = _targets[g.depth];
  const SDL_Rect all{0, 0, g.rect.w, g.rect.h};
  _pixels.resize(t.alpha.size());
  SDL_RenderSetClipRect(_renderer, nullptr);
  if (SDL_RenderReadPixels(_renderer, &all, SDL_PIXELFORMAT_ARGB8888, _pixels.data(), g.rect.w * 4) != 0)
    std::fill(_pixels.begin(), _pixels.end(), 0u);
  // The content was blended onto transparent black, so its colours carry its alpha already;
  // divided back out, the copy below blends it onto the target as if drawn there directly.
  for (size_t i = 0; i < _pixels.size(); ++i) {
    uint32_t p = _pixels[i];
    const uint32_t a = p >> 24;
    // Any shape alpha above zero keeps the content at full strength, so soft shape edges do not
    // fade it.
    if ((t.alpha[i] >> 24) == 0 || a == 0) {
      _pixels[i] = 0;
      continue;
    }
    if (a == 255) continue;
    // Colour 200 at alpha 128 is stored as about 100, and (100 * 255 + 64) / 128 gives 199. The
    // cap at 255 catches rounding that would spill into the next channel.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    _pixels[i] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
  }
  SDL_UpdateTexture(t.result, &all, _pixels.data(), g.rect.w * 4);
  SDL_SetRenderTarget(_renderer, OuterTarget());
  SDL_RenderSetClipRect(_renderer, nullptr);
  const SDL_Point o = OuterOrigin();
  // Window pixels become the outer target's own: a group at x 120 inside one at x 100 is copied to
  // x 20.
  const SDL_Rect dst{g.rect.x - o.x, g.rect.y - o.y, g.rect.w, g.rect.h};
  SDL_SetTextureColorMod(t.result, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.result, 255);
  SDL_RenderCopy(_renderer, t.result, &all, &dst);
  return true;
}

}  // namespace engine
