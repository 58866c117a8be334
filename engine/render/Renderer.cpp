#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/MaskCompositor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) {
  SDL_Color out;
  c.ToRgba8(out.r, out.g, out.b, out.a);
  return out;
}

// Reads {"width": W, "height": H}; leaves the options alone when the file is missing or bad.
void LoadWindowSize(RenderOptions& options) {
  if (options.settingsFile.empty()) return;
  std::ifstream in(options.settingsFile);
  if (!in) return;
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning("Window settings " + options.settingsFile.string() +
                 ": expected a JSON object with width and height; using the default size");
    return;
  }
  int w = doc.value("width", 0), h = doc.value("height", 0);
  if (w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
    options.width = w;
    options.height = h;
  }
}

}  // namespace

Renderer::Renderer(Engine& engine, RenderOptions options) : _engine(engine), _options(std::move(options)) {
  _onDemand = _options.onDemand.value_or(!_options.headless);
  if (!_options.headless) LoadWindowSize(_options);
  if (_options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      _error = std::string("SDL video: ") + SDL_GetError();
      Log::Error("Renderer: " + _error);
      return;
    }
    _ownsVideo = true;
  }
  IMG_Init(IMG_INIT_PNG);
  // Sprites are drawn at many sizes (SVGs at their own size, the canvas scaled to the window):
  // filter them rather than pick nearest pixels. Applies to textures created from here on.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (_options.headless)
    flags = SDL_WINDOW_HIDDEN;
  else
    flags |= SDL_WINDOW_RESIZABLE;
  _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             _options.width, _options.height, flags);
  if (!_window) {
    _error = std::string("window: ") + SDL_GetError();
    Log::Error("Renderer: " + _error);
    return;
  }
  if (_options.headless) {
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    Uint32 rf = SDL_RENDERER_ACCELERATED | (_options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _renderer = SDL_CreateRenderer(_window, -1, rf);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_renderer) {
    _error = std::string("renderer: ") + SDL_GetError();
    Log::Error("Renderer: " + _error);
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_renderer, &info) == 0) {
    // The first format with an alpha channel is the one the backend uploads without a
    // conversion on every copy.
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) {
        _textureFormat = info.texture_formats[i];
        break;
      }
    }
    Log::Info(std::string("Renderer: ") + info.name + (_options.headless ? " (headless)" : ""));
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(white, nullptr, 0xffffffffu);
  _white = CreateTexture(white);
  SDL_FreeSurface(white);

  _textures = std::make_unique<TextureCache>(*this);
  _masks = std::make_unique<MaskCompositor>(_renderer);
  SyncSize();
  AddPass(0, DrawWorld);
  _hook = _engine.AddHook(FramePhase::Render, [this](Engine&) { RenderFrame(); }).id;
}

Renderer::~Renderer() {
  if (_hook) _engine.RemoveHook(HookId{_hook});
  _textures.reset();
  _masks.reset();
  if (_white) SDL_DestroyTexture(_white);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 Renderer::OutputSize() const {
  int w = 0, h = 0;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {float(w), float(h)};
}

void Renderer::SyncSize() {
  if (_renderer) Display::Of(_engine).SetSize(OutputSize());
}

uint64_t Renderer::AddPass(int order, Pass pass) {
  uint64_t id = _nextPass++;
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                             [](int o, const PassEntry& e) { return o < e.order; });
  _passes.insert(at, PassEntry{id, order, std::move(pass)});
  return id;
}

void Renderer::RemovePass(uint64_t id) {
  std::erase_if(_passes, [id](const PassEntry& e) { return e.id == id; });
}

void Renderer::CommandList::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
  painters.clear();
}

bool Renderer::CommandList::operator==(const CommandList& other) const {
  auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  return same(commands, other.commands) && same(vertices, other.vertices) && same(indices, other.indices);
}

Renderer::Command& Renderer::Record(Command::Kind kind) {
  Command& c = _recorded.commands.emplace_back();
  std::memset(static_cast<void*>(&c), 0, sizeof c);  // padding too: lists are compared bytewise
  c.kind = kind;
  return c;
}

void Renderer::Record() {
  _recorded.Clear();
  _recording = true;
  // Passes may be added while drawing (a component created in a pass); run a stable copy.
  auto passes = _passes;
  for (auto& p : passes) p.fn(*this);
  _recording = false;
}

// The last command that paints every pixel of the output opaquely (an unclipped opaque fill
// over the whole of it): nothing before it can show. 0 when there is none.
size_t Renderer::FirstVisibleCommand(const CommandList& list) const {
  const Vector2 size = OutputSize();
  size_t first = 0;
  bool clipped = false;
  int maskDepth = 0;  // a fill inside a mask group paints the group's target, not the output
  for (size_t i = 0; i < list.commands.size(); ++i) {
    const Command& c = list.commands[i];
    if (c.kind == Command::Clip) clipped = true;
    if (c.kind == Command::NoClip) clipped = false;
    if (c.kind == Command::MaskBegin) ++maskDepth;
    if (c.kind == Command::MaskEnd) --maskDepth;
    if (c.kind == Command::Fill && !clipped && maskDepth == 0 && c.color.a == 255 && c.dst.x <= 0.0f &&
        c.dst.y <= 0.0f && c.dst.x + c.dst.w >= size.x && c.dst.y + c.dst.h >= size.y)
      first = i;
  }
  return first;
}

void Renderer::Replay(const CommandList& list) {
  if (!_renderer) return;
  _masks->Reset();
  SDL_RenderSetClipRect(_renderer, nullptr);
  // A full-screen panel (the loading screen) hides the whole frame under it: drawing that is
  // the software renderer's largest cost in the first frame.
  const size_t first = FirstVisibleCommand(list);
  if (first == 0) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
  }
  SDL_Point o{0, 0};  // inside a mask group: its target's top-left in window pixels
  for (size_t i = first; i < list.commands.size(); ++i) {
    const Command& c = list.commands[i];
    switch (c.kind) {
      case Command::MaskBegin:
        _masks->Begin(c.src);
        o = _masks->Origin();
        continue;
      case Command::MaskShape:
        _masks->ShapeDone();
        continue;
      case Command::MaskEnd:
        if (_masks->End()) ++_drawCalls;
        o = _masks->Origin();
        continue;
      default:
        break;
    }
    if (_masks->Skipping()) continue;
    SDL_FRect dst = c.dst;
    dst.x -= float(o.x);
    dst.y -= float(o.y);
    switch (c.kind) {
      case Command::Clip: {
        SDL_Rect r = c.src;
        r.x -= o.x;
        r.y -= o.y;
        SDL_RenderSetClipRect(_renderer, &r);
        continue;
      }
      case Command::NoClip:
        SDL_RenderSetClipRect(_renderer, nullptr);
        continue;
      case Command::Fill:
        SDL_SetRenderDrawColor(_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        // Opaque fills go without blending, as FillRect draws them: the software renderer's
        // blended fill works pixel by pixel, which for the full-screen background is a large
        // part of a frame (same pixels either way).
        if (c.color.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(_renderer, &dst);
        if (c.color.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        break;
      case Command::Texture:
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE)
          SDL_RenderCopyF(_renderer, c.texture, c.hasSrc ? &c.src : nullptr, &dst);
        else
          SDL_RenderCopyExF(_renderer, c.texture, c.hasSrc ? &c.src : nullptr, &dst, c.angle, nullptr,
                            SDL_RendererFlip(c.flip));
        break;
      case Command::Custom:
        list.painters[c.firstIndex](_renderer);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        break;
      case Command::Geometry: {
        if (c.texture) {
          SDL_SetTextureColorMod(c.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.texture, 255);
        }
        const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
        if (o.x != 0 || o.y != 0) {
          _shifted.assign(v, v + c.vertexCount);
          for (SDL_Vertex& s : _shifted) {
            s.position.x -= float(o.x);
            s.position.y -= float(o.y);
          }
          v = _shifted.data();
        }
        SDL_RenderGeometry(_renderer, c.texture, v, int(c.vertexCount),
                           c.indexCount ? list.indices.data() + c.firstIndex : nullptr, int(c.indexCount));
        break;
      }
      default:
        break;
    }
    ++_drawCalls;
  }
  _masks->Reset();
  SDL_RenderSetClipRect(_renderer, nullptr);
}

void Renderer::DrawFrame() {
  if (!_renderer) return;
  Record();
  Replay(_recorded);
  _invalid = true;  // the back buffer now holds a redraw, not the presented frame's list
}

void Renderer::PresentStill() {
  if (_options.headless && !_options.drawUnseenFrames) return;
  if (!_renderer || _suspended) return;
  Record();
  Replay(_recorded);
  Present();
}

void Renderer::RenderFrame() {
  ++_frames;  // a screenshot's redraw is not a frame
  _lastDrawn = false;
  const bool due = _screenshotEvery > 0 && _frames % uint64_t(_screenshotEvery) == 0;
  if (_options.headless && !_options.drawUnseenFrames && !due) return;
  if (!_renderer || (_suspended && !due)) return;
  Record();
  if (_onDemand && !_invalid && !_texturesChanged && !due && _recorded == _onScreen) return;
  Replay(_recorded);
  CaptureIfDue();
  _lastDrawn = true;
  Present();
}

void Renderer::Present() {
  SDL_RenderPresent(_renderer);
  std::swap(_recorded, _onScreen);  // what was replayed is now what the screen shows
  _invalid = false;
  _texturesChanged = false;
  ++_presented;
  if (_presentListener) _presentListener();
}

void Renderer::SetSuspended(bool suspended) {
  if (_suspended && !suspended) _invalid = true;
  _suspended = suspended;
}

int Renderer::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void Renderer::CaptureIfDue() {
  if (_screenshotEvery <= 0 || _frames % uint64_t(_screenshotEvery) != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(_frames));
  std::error_code ec;
  std::filesystem::create_directories(_screenshotDir, ec);
  // The back buffer still holds this frame: read it without drawing again.
  Vector2 size = OutputSize();
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
  if (shot &&
      SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0) {
    auto file = _screenshotDir / name;
    if (IMG_SavePNG(shot, file.string().c_str()) != 0)
      Log::Error("Screenshot " + file.string() + ": " + IMG_GetError());
  }
  if (shot) SDL_FreeSurface(shot);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  if (!_renderer) {
    Log::Error("Screenshot " + file.string() + ": no renderer (" + _error + ")");
    return false;
  }
  DrawFrame();
  Vector2 size = OutputSize();
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                         shot->pitch) == 0;
  if (ok) {
    if (file.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
    }
    ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
  }
  if (!ok)
    Log::Error("Screenshot " + file.string() + ": " + SDL_GetError());
  else
    Log::Info("Screenshot written: " + file.string());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

void Renderer::ScreenshotEvery(int frames, std::filesystem::path dir) {
  _screenshotEvery = std::max(0, frames);
  _screenshotDir = std::move(dir);
}

bool Renderer::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    SyncSize();
    if (!_fullscreen) SaveWindowSize();
    _invalid = true;
    return true;
  }
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
        SetSuspended(true);
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_EXPOSED:
        SetSuspended(false);
        _invalid = true;
        break;
      default:
        break;
    }
    return false;  // focus changes go on to the game
  }
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
    ToggleFullscreen();
    return true;
  }
  return false;
}

void Renderer::ToggleFullscreen() {
  if (!_window || _options.headless) return;
  if (!_fullscreen) SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
  _fullscreen = !_fullscreen;
  SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Some window managers keep the desktop size on the way back: restore the remembered one.
  if (!_fullscreen && _windowedWidth > 0 && _windowedHeight > 0)
    SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
  SyncSize();
  _invalid = true;
}

void Renderer::SaveWindowSize() const {
  if (_options.settingsFile.empty() || !_window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  std::error_code ec;
  if (_options.settingsFile.has_parent_path())
    std::filesystem::create_directories(_options.settingsFile.parent_path(), ec);
  // Written beside and renamed over, so a killed process never leaves half a file.
  auto tmp = _options.settingsFile;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << nlohmann::json{{"width", w}, {"height", h}}.dump() << "\n";
    if (!out) return;
  }
  std::filesystem::rename(tmp, _options.settingsFile, ec);
}

void Renderer::SetClip(const std::optional<Rect>& clip) {
  if (!_renderer) return;
  // Every UI item sets its clip: skip what would change nothing (each call is a queued
  // render command).
  if (!clip) {
    if (_recording)
      Record(Command::NoClip);
    else if (SDL_RenderIsClipEnabled(_renderer))
      SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  SDL_Rect r{int(std::floor(clip->x)), int(std::floor(clip->y)), 0, 0};
  r.w = std::max(0, int(std::ceil(clip->XMax())) - r.x);
  r.h = std::max(0, int(std::ceil(clip->YMax())) - r.y);
  // An empty SDL clip rect means "no clipping": keep one pixel off-screen instead.
  if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
  if (_recording) {
    Record(Command::Clip).src = r;
    return;
  }
  if (SDL_RenderIsClipEnabled(_renderer)) {
    SDL_Rect current;
    SDL_RenderGetClipRect(_renderer, &current);
    if (SDL_RectEquals(&current, &r)) return;
  }
  SDL_RenderSetClipRect(_renderer, &r);
}

void Renderer::BeginMask(const Rect& bounds) {
  if (!_renderer) return;
  if (!_recording) {
    ++_unrecordedShapes;
    return;
  }
  SDL_Rect r{int(std::floor(bounds.x)), int(std::floor(bounds.y)), 0, 0};
  r.w = std::max(0, int(std::ceil(bounds.XMax())) - r.x);
  r.h = std::max(0, int(std::ceil(bounds.YMax())) - r.y);
  Record(Command::MaskBegin).src = r;
}

void Renderer::MaskShapeDone() {
  if (!_renderer) return;
  if (!_recording) {
    _unrecordedShapes = std::max(0, _unrecordedShapes - 1);
    return;
  }
  Record(Command::MaskShape);
}

void Renderer::EndMask() {
  if (_renderer && _recording) Record(Command::MaskEnd);
}

void Renderer::DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, Color tint,
                           double angle, SDL_RendererFlip flip) {
  if (!_renderer || !texture || _unrecordedShapes > 0) return;
  SDL_Color c = ToSdl(tint);
  if (c.a == 0) return;
  // A solid shape (the white texture, upright) is a filled rectangle. Stretching the 4 x 4
  // texture instead makes the software renderer blend through a scratch surface the size of
  // the destination, which for a full-screen background is most of a headless frame.
  if (texture == _white && angle == 0.0) {
    if (_recording) {
      Command& cmd = Record(Command::Fill);
      cmd.color = c;
      cmd.dst = dst;
      return;
    }
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_renderer, &dst);
    ++_drawCalls;
    return;
  }
  if (_recording) {
    Command& cmd = Record(Command::Texture);
    cmd.texture = texture;
    cmd.color = c;
    cmd.dst = dst;
    cmd.angle = angle;
    cmd.flip = uint8_t(flip);
    if (src) {
      cmd.hasSrc = true;
      cmd.src = *src;
    }
    return;
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (angle == 0.0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(_renderer, texture, src, &dst);
  else
    SDL_RenderCopyExF(_renderer, texture, src, &dst, angle, nullptr, flip);
  ++_drawCalls;
}

void Renderer::FillRect(const SDL_FRect& rect, Color color) {
  if (!_renderer || _unrecordedShapes > 0) return;
  SDL_Color c = ToSdl(color);
  if (_recording) {
    Command& cmd = Record(Command::Fill);
    cmd.color = c;
    cmd.dst = rect;
    return;
  }
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  // An opaque fill needs no blending; the software renderer's blended fill works pixel by
  // pixel, which for the full-screen background is a large part of a frame.
  if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(_renderer, &rect);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  ++_drawCalls;
}

void Renderer::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                            int indexCount) {
  if (!_renderer || count <= 0 || _unrecordedShapes > 0) return;
  if (_recording) {
    Command& cmd = Record(Command::Geometry);
    cmd.texture = texture;
    cmd.firstVertex = uint32_t(_recorded.vertices.size());
    cmd.vertexCount = uint32_t(count);
    _recorded.vertices.insert(_recorded.vertices.end(), vertices, vertices + count);
    if (indices && indexCount > 0) {
      cmd.firstIndex = uint32_t(_recorded.indices.size());
      cmd.indexCount = uint32_t(indexCount);
      _recorded.indices.insert(_recorded.indices.end(), indices, indices + indexCount);
    }
    return;
  }
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(_renderer, texture, vertices, count, indices, indexCount);
  ++_drawCalls;
}

void Renderer::DrawCustom(uint64_t key, std::function<void(SDL_Renderer*)> paint) {
  if (!_renderer || !paint) return;
  if (!_recording) {
    paint(_renderer);
    return;
  }
  Command& cmd = Record(Command::Custom);
  cmd.key = key;
  cmd.firstIndex = uint32_t(_recorded.painters.size());
  _recorded.painters.push_back(std::move(paint));
}

SDL_Texture* Renderer::CreateTexture(SDL_Surface* surface) {
  if (!_renderer || !surface) return nullptr;
  SDL_Surface* native = surface->format->format == _textureFormat
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, _textureFormat, 0);
  if (!native) {
    Log::Error(std::string("Texture conversion failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, native);
  if (native != surface) SDL_FreeSurface(native);
  if (!tex) {
    Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  _texturesChanged = true;  // a new texture may sit where a destroyed one was drawn
  return tex;
}

}  // namespace engine
