#pragma once
// What the ad network puts on the game's screen: a full-screen ad with its countdown and close
// button, and the banner strip at the bottom. AdOverlayLayer joins the network to an engine:
// every frame it advances the network's clock by the frame's real dt and turns pointer presses
// on the ad into close and click; PaintAdOverlay draws the current state onto any renderer
// (the window's, or an offscreen one for screenshots).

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

class AdOverlayLayer : public engine::Subsystem {
 public:
  // The engine's layer for `network`, created when missing. When the engine has a Renderer, the
  // overlay is drawn as its last pass at the window's size.
  static AdOverlayLayer& Attach(engine::Engine& engine, AdNetwork& network);

  using ScreenSize = std::function<std::pair<int, int>()>;
  // `screenSize` gives the window size in pixels (default: the 1080 x 1920 reference canvas).
  AdOverlayLayer(engine::Engine& engine, AdNetwork& network, ScreenSize screenSize = {});
  ~AdOverlayLayer() override;

  // Draws onto `renderer` at the window size; the renderer's last pass calls it.
  void Paint(SDL_Renderer* renderer);

 private:
  void OnFrame(engine::Engine& engine);
  // While a full-screen ad shows, an invisible top-most UI layer takes the presses, so the game's
  // UI under the ad neither highlights nor clicks.
  void SetShield(bool on);

  engine::Engine& _engine;
  AdNetwork& _network;
  ScreenSize _screenSize;
  engine::HookId _hook;
  AdFonts _fonts;
  std::function<void()> _detachPass;
  engine::Handle<engine::GameObject> _shield;
};

}  // namespace platform
