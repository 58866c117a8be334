#pragma once
// The window and its SDL renderer, as an engine subsystem drawing in the Render phase.
//
// A frame is drawn by the passes registered with AddPass, lowest order first (the world
// sprites at 0, the UI canvases at 100), into a cleared back buffer, then presented.
// Everything drawn goes through the few primitives below, in window pixels with y down.
//
// Headless (options.headless): the dummy video driver and the software renderer; nothing is
// shown but every frame is drawn, so screenshots work the same. With a display: an accelerated
// renderer when one is available, a resizable window, F11 toggles fullscreen, and the window
// size is remembered in options.settingsFile.
//
// Lifetime: SDL textures made by this renderer (the texture cache, text labels) must be
// destroyed before it; components that keep textures release them in OnDestroy, and the
// renderer outlives every scene object (subsystems are destroyed last).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class MaskCompositor;
class TextureCache;

struct RenderOptions {
  bool headless = false;
  // Window size in pixels; a headless run defaults to the canvas size so that its screenshots
  // show the UI at 1:1.
  int width = 540;
  int height = 960;
  std::string title = "Game";
  // Where the window size is remembered between runs (JSON); empty: not remembered.
  std::filesystem::path settingsFile;
  bool vsync = true;
  // Headless only: false skips drawing the frames no screenshot will read (a full software
  // frame at the canvas size costs tens of milliseconds). Screenshots are the same either way.
  bool drawUnseenFrames = true;
  // Draw and present a frame only when it differs from the one on screen (or the window needs
  // repainting). With a window this is on unless turned off; headless it is off by default so
  // that every frame is drawn as before.
  std::optional<bool> onDemand;
};

class Renderer : public Subsystem {
 public:
  Renderer(Engine& engine, RenderOptions options);
  ~Renderer() override;

  // False when SDL could not create the window or the renderer; Error() says why.
  bool IsOpen() const { return _renderer != nullptr; }
  const std::string& Error() const { return _error; }
  bool Headless() const { return _options.headless; }
  SDL_Window* Window() const { return _window; }
  SDL_Renderer* Sdl() const { return _renderer; }
  // The renderer's preferred pixel format; textures are created in it.
  uint32_t TextureFormat() const { return _textureFormat; }
  Vector2 OutputSize() const;
  TextureCache& Textures() { return *_textures; }
  Engine& GetEngine() const { return _engine; }

  using Pass = std::function<void(Renderer&)>;
  uint64_t AddPass(int order, Pass pass);
  void RemovePass(uint64_t id);

  // Clears and runs the passes into the back buffer (no present).
  void DrawFrame();
  // Runs the passes into a list of draw commands; draws, captures a periodic screenshot and
  // presents when the list differs from the frame on screen (always when not on demand), or
  // skips the frame when it is the same. The Render hook calls this once per frame.
  void RenderFrame();
  // Draws and presents the current state once outside the frame loop: a loading screen put up
  // while the next scene loads. No frame is counted and no periodic screenshot falls due; a
  // headless run that does not draw unseen frames draws nothing.
  void PresentStill();
  // The next frame is drawn even if unchanged (the window was exposed, resized or restored).
  void Invalidate() { _invalid = true; }
  // While suspended (the window is hidden or minimised) nothing is drawn or presented.
  void SetSuspended(bool suspended);
  bool Suspended() const { return _suspended; }
  bool OnDemand() const { return _onDemand; }
  // Whether the last RenderFrame drew and presented.
  bool LastFrameDrawn() const { return _lastDrawn; }
  // The display's refresh rate in Hz (60 when SDL does not know it).
  int RefreshRate() const;
  // Draws the current state again and writes it as a PNG; false (logged) on failure.
  bool SaveScreenshot(const std::filesystem::path& file);
  // Writes DIR/frame_NNNNNN.png every `frames` frames (0 stops).
  void ScreenshotEvery(int frames, std::filesystem::path dir);

  // Window events: resize and F11. Returns true when the event was consumed.
  bool HandleEvent(const SDL_Event& event);
  void ToggleFullscreen();
  // Re-reads the output size into the Display (after a resize).
  void SyncSize();

  // Primitives ------------------------------------------------------------------------------
  // Clip rectangle in window pixels; nullopt clears it.
  void SetClip(const std::optional<Rect>& clip);
  // `src` in texture pixels (null: whole texture). Rotation in degrees clockwise on screen,
  // about the centre of dst.
  void DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, Color tint,
                   double angle = 0.0, SDL_RendererFlip flip = SDL_FLIP_NONE);
  void FillRect(const SDL_FRect& rect, Color color);
  void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                    int indexCount);
  // Drawing of its own onto the SDL renderer, for code that paints with SDL directly. `key`
  // stands for everything the painting shows: a frame whose keys (and other commands) equal
  // the frame on screen is not drawn again. The function runs when the frame is drawn.
  void DrawCustom(uint64_t key, std::function<void(SDL_Renderer*)> paint);
  // Mask groups: what is drawn between MaskShapeDone and EndMask shows only where the shape
  // drawn between BeginMask and MaskShapeDone has a non-zero alpha, within `bounds` (window
  // pixels). Groups nest. They work in the passes (recorded frames); outside them the shape is
  // not drawn and the content is drawn unmasked.
  void BeginMask(const Rect& bounds);
  void MaskShapeDone();
  void EndMask();
  // A 4 x 4 opaque white texture for solid shapes drawn through the texture paths.
  SDL_Texture* WhiteTexture() const { return _white; }
  // Converts to the native format and uploads; nullptr (and logs) on failure. Alpha blended.
  SDL_Texture* CreateTexture(SDL_Surface* surface);

  // Called right after each present of a drawn frame (not for screenshot redraws); empty: none.
  void SetPresentListener(std::function<void()> listener) { _presentListener = std::move(listener); }

  uint64_t DrawCalls() const { return _drawCalls; }
  // Frames rendered by RenderFrame (screenshot redraws not counted), presented or skipped.
  uint64_t FramesDrawn() const { return _frames; }
  // Frames actually drawn and presented by RenderFrame.
  uint64_t FramesPresented() const { return _presented; }

 private:
  struct PassEntry {
    uint64_t id;
    int order;
    Pass fn;
  };
  // One recorded primitive; compared bytewise, so every instance is zero-filled first.
  struct Command {
    enum Kind : uint8_t { Clip, NoClip, Texture, Fill, Geometry, Custom, MaskBegin, MaskShape, MaskEnd } kind;
    uint8_t flip;
    bool hasSrc;
    SDL_Color color;
    SDL_Texture* texture;
    SDL_Rect src;  // also the clip rectangle and a mask's bounds
    SDL_FRect dst;
    double angle;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    uint64_t key;  // Custom: the painter's key; firstIndex is its slot in `painters`
  };
  struct CommandList {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::function<void(SDL_Renderer*)>> painters;  // not compared: their keys are
    void Clear();
    bool operator==(const CommandList& other) const;
  };
  Command& Record(Command::Kind kind);
  void Record();  // runs the passes into _recorded
  void Replay(const CommandList& list);
  size_t FirstVisibleCommand(const CommandList& list) const;
  void SaveWindowSize() const;
  void CaptureIfDue();
  // Presents the back buffer just replayed from the recorded list and counts it presented.
  void Present();

  Engine& _engine;
  RenderOptions _options;
  std::string _error;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _white = nullptr;
  uint32_t _textureFormat = SDL_PIXELFORMAT_ARGB8888;
  std::unique_ptr<TextureCache> _textures;
  std::unique_ptr<MaskCompositor> _masks;
  std::vector<SDL_Vertex> _shifted;  // geometry moved into a mask's target
  int _unrecordedShapes = 0;         // outside a pass: inside a shape, which is not drawn
  std::vector<PassEntry> _passes;
  std::function<void()> _presentListener;
  uint64_t _nextPass = 1;
  uint64_t _hook = 0;
  uint64_t _drawCalls = 0;
  uint64_t _frames = 0;
  int _screenshotEvery = 0;
  std::filesystem::path _screenshotDir;
  bool _fullscreen = false;
  bool _ownsVideo = false;
  bool _onDemand = false;
  bool _recording = false;
  bool _invalid = true;
  bool _suspended = false;
  bool _lastDrawn = false;
  bool _texturesChanged = false;
  uint64_t _presented = 0;
  CommandList _recorded;                        // the frame being built
  CommandList _onScreen;                        // the frame last presented
  int _windowedWidth = 0, _windowedHeight = 0;  // the size before fullscreen
};

}  // namespace engine
