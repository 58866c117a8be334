#pragma once
// What the ad network puts on the game's screen: a full-screen ad with its countdown and close
// button, and the banner strip at the bottom. AdOverlayLayer joins the network to an engine:
// every frame it advances the network's clock by the frame's real dt and turns pointer presses
// on the ad into close and click; PaintAdOverlay draws the current state onto any renderer
// (the window's, or an offscreen one for screenshots). In the game window the overlay lays out
// in the UI canvas's letterboxed area and scales with it, whatever the window's shape.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/ads/AdNetwork.h"

namespace platform {

struct AdRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct AdOverlayLayout {
  AdRect screen;
  AdRect closeButton;  // top right
  AdRect countdown;    // top left
  AdRect creative;     // the ad's picture
  AdRect banner;       // bottom centre: (width - 10) x (width - 10) / 6
};

AdOverlayLayout ComputeAdOverlayLayout(int width, int height);
// The same inside `area` (window pixels): sizes follow the area, positions are offset by it.
AdOverlayLayout ComputeAdOverlayLayout(const AdRect& area);
// Everything the overlay shows for this state, as one number: equal keys draw equal pixels.
uint64_t AdOverlayKey(const AdRect& area, const FullScreenAdState& fullScreen, const BannerState& banner);

// The overlay's fonts by pixel size, opened on first use and closed with the object.
class AdFonts {
 public:
  AdFonts();
  ~AdFonts();
  AdFonts(const AdFonts&) = delete;
  AdFonts& operator=(const AdFonts&) = delete;
  TTF_Font* Get(int size);

 private:
  std::map<int, TTF_Font*> _fonts;
  bool _failed = false;
};

// Draws the full-screen ad when one shows, else the banner when visible. Text needs the Noto
// fonts (opened for this call when `fonts` is null); without them the shapes are still drawn.
void PaintAdOverlay(SDL_Renderer* renderer, int width, int height, const FullScreenAdState& fullScreen,
                    const BannerState& banner, AdFonts* fonts = nullptr);
void PaintAdOverlay(SDL_Renderer* renderer, const AdRect& area, const FullScreenAdState& fullScreen,
                    const BannerState& banner, AdFonts* fonts = nullptr);

class AdOverlayLayer : public engine::Subsystem {
 public:
  // The engine's layer for `network`, created when missing. It lays out in the letterboxed canvas
  // area of the engine's Display; when the engine has a Renderer, it is drawn as its last pass.
  static AdOverlayLayer& Attach(engine::Engine& engine, AdNetwork& network);

  using ScreenArea = std::function<AdRect()>;
  // `screenArea` gives the overlay's area in window pixels (default: the 1080 x 1920 reference
  // canvas at the origin).
  AdOverlayLayer(engine::Engine& engine, AdNetwork& network, ScreenArea screenArea = {});
  ~AdOverlayLayer() override;

  AdRect Area() const { return _screenArea(); }
  AdOverlayLayout Layout() const { return ComputeAdOverlayLayout(_screenArea()); }
  // Draws onto `renderer` in the area; the renderer's last pass calls it.
  void Paint(SDL_Renderer* renderer);

 private:
  void OnFrame(engine::Engine& engine);
  // While a full-screen ad shows, an invisible top-most UI layer takes the presses, so the game's
  // UI under the ad neither highlights nor clicks.
  void SetShield(bool on);

  engine::Engine& _engine;
  AdNetwork& _network;
  ScreenArea _screenArea;
  engine::HookId _hook;
  AdFonts _fonts;
  std::function<void()> _detachPass;
  engine::Handle<engine::GameObject> _shield;
};

}  // namespace platform
