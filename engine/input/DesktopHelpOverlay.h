#pragma once
// The in-game help for the desktop substitutes of phone input: a small "F1" hint in the top
// right corner of the canvas (shown for a few seconds at start and again when game code first
// reads a phone-only input after a while without, then faded out) and, while toggled on with F1,
// a panel listing every substitute key (DesktopInput.h). It is a renderer pass drawn after every
// canvas and effect (order 1000), in every scene. One per Engine; InstallDesktopHelp creates it
// once a Renderer exists.
//
// Like the other overlays it lays out in the UI canvas's letterboxed area (Display::Fit) and
// scales with it: sizes are reference units times the letterbox scale, so at any window shape it
// sits where it sits on the 1080 x 1920 canvas. The hint stays above the HUD's top-bar buttons
// and clear of the bottom, where the stand-in banner is drawn over everything.

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"

namespace engine {

class Renderer;
struct Letterbox;

// Where the overlay's parts go, in window pixels.
struct DesktopHelpLayout {
  SDL_FRect hintBackdrop{};  // what the F1 line covers
  SDL_FRect hint{};          // the F1 line's text
  SDL_FRect panel{};         // the key list's backdrop (while shown)
  SDL_FRect title{};
  SDL_FRect body{};

  // From the canvas's letterbox and the sizes of the three rasterised texts (window pixels).
  static DesktopHelpLayout Compute(const Letterbox& box, SDL_FPoint hint, SDL_FPoint title, SDL_FPoint body);
};

class DesktopHelpOverlay : public Subsystem {
 public:
  static constexpr int kPassOrder = 1000;

  DesktopHelpOverlay(Engine& engine, Renderer& renderer);
  ~DesktopHelpOverlay() override;
  static DesktopHelpOverlay* Of(Engine& engine) { return engine.GetSubsystem<DesktopHelpOverlay>(); }

  static constexpr double kHintSeconds = 5.0;      // fully shown
  static constexpr double kHintFadeSeconds = 1.0;  // then faded out
  static constexpr double kNeedGapSeconds = 2.0;   // reads closer than this are one need
  // The fade goes in this many even steps: each step is a redraw of the whole window, and at
  // the display's rate (60 redraws) the fade would be most of what an idle screen costs.
  static constexpr int kHintFadeSteps = 5;

  bool IsShown() const { return _shown; }
  // The hint line's opacity at the current time (0 when faded out).
  float HintAlpha() const;
  void SetShown(bool shown) { _shown = shown; }
  // The layout at the engine's display size, with the texts measured at its scale (no renderer
  // needed).
  static DesktopHelpLayout Layout(Engine& engine);

 private:
  void Draw(Renderer& renderer);
  void Release();
  void ScheduleHintWake(double now);

  Engine& _engine;
  Renderer& _renderer;
  HookId _hook;
  uint64_t _pass = 0;
  bool _shown = false;
  float _scale = -1.0f;      // the letterbox scale the textures were made for
  uint64_t _keys = 0;        // the text key generation they were made with
  double _hintFrom = -1.0;   // unscaled time the hint line was (re)shown
  double _seenAsked = -1.0;  // the sensors' last read seen by the hint
  double _wakeAt = -1.0;     // unscaled time of the next fade step the loop is woken for
  TimerId _wake;
  SDL_Texture* _hint = nullptr;
  SDL_Texture* _title = nullptr;
  SDL_Texture* _body = nullptr;
  int _hintW = 0, _hintH = 0, _titleW = 0, _titleH = 0, _bodyW = 0, _bodyH = 0;
};

// Creates the overlay when the engine has a Renderer (else returns null). Safe to call again.
DesktopHelpOverlay* InstallDesktopHelp(Engine& engine);

}  // namespace engine
