/*
 * Drains the SDL event queue and turns it into engine input, with mouse and touch positions in
 * output pixels. The renderer sees each event first, and what it handles goes no further. Touch
 * ids live in a static table across calls, from finger down to finger up.
 */
#include "engine/render/WindowEvents.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// SDL finger ids are arbitrary 64-bit values; the game sees small ids, 1 up, reused once free.
int FingerId(SDL_FingerID id, bool release) {
  static std::map<SDL_FingerID, int> ids;
  auto it = ids.find(id);
  int value;
  if (it != ids.end()) {
    value = it->second;
  } else {
    value = 1;
    // A pass that moved value is repeated, since an entry already passed may hold the new number.
    // With 2 and then 1 in the table, value goes from 1 to 2, then to 3, and a third pass finds it
    // free.
    for (bool taken = true; taken;) {
      taken = false;
      for (auto& [k, v] : ids)
        if (v == value) {
          taken = true;
          ++value;
        }
    }
    ids[id] = value;
  }
  // Erased only after value is read, so the up event carries the same id as the down.
  if (release) ids.erase(id);
  return value;
}
}  // namespace

// Returns false once a quit event is seen, though the rest of the queue is still delivered. A
// positive wait blocks for at most 10 seconds, and only for the first event. Without a renderer,
// mouse positions stay in window points and touches stay in SDL's 0 to 1 range.
bool PumpWindowEvents(Engine& engine, Renderer* renderer, double waitSeconds) {
  bool open = true;
  SDL_Event ev;
  // Mouse positions come in window points; drawing (and the Display) is in output pixels,
  // which differ on high-density screens.
  Vector2 size = renderer ? renderer->OutputSize() : Vector2{1, 1};
  Vector2 pointScale{1, 1};
  auto updateScale = [&] {
    int w = 0, h = 0;
    if (renderer && renderer->Window()) SDL_GetWindowSize(renderer->Window(), &w, &h);
    // An 800 by 600 window with 1600 by 1200 output scales by 2, so a click at (100, 50) becomes
    // (200, 100). The fallback to 1 avoids dividing by a zero size.
    pointScale = (w > 0 && h > 0) ? Vector2{size.x / float(w), size.y / float(h)} : Vector2{1, 1};
  };
  updateScale();
  auto mouse = [&](int x, int y) { return Vector2{float(x) * pointScale.x, float(y) * pointScale.y}; };
  // Rounded up, so that a timer the wait was sized for is due on waking.
  bool have = waitSeconds > 0.0
                  ? SDL_WaitEventTimeout(&ev, int(std::ceil(std::min(waitSeconds, 10.0) * 1000.0))) == 1
                  : SDL_PollEvent(&ev) == 1;
  for (; have; have = SDL_PollEvent(&ev) == 1) {
    if (renderer && renderer->HandleEvent(ev)) {
      // The event may have changed the output size, and the events after it must be scaled by the
      // new one.
      size = renderer->OutputSize();
      updateScale();
      continue;
    }
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events; skipping those keeps a tap from arriving
        // twice.
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          engine.PushInput(
              InputEvent::PointerDown(InputEvent::kMouseFinger, mouse(ev.button.x, ev.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          engine.PushInput(InputEvent::PointerUp(InputEvent::kMouseFinger, mouse(ev.button.x, ev.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
          engine.PushInput(
              InputEvent::PointerMove(InputEvent::kMouseFinger, mouse(ev.motion.x, ev.motion.y)));
        break;
      case SDL_MOUSEWHEEL:
        engine.PushInput(InputEvent::Wheel({ev.wheel.preciseX, ev.wheel.preciseY}));
        break;
      case SDL_FINGERDOWN:
        // SDL gives touch positions as fractions of the window, so they are multiplied by the
        // output size, not by pointScale: 0.5 across 1600 pixels is 800.
        engine.PushInput(InputEvent::PointerDown(FingerId(ev.tfinger.fingerId, false),
                                                 {ev.tfinger.x * size.x, ev.tfinger.y * size.y}));
        break;
      case SDL_FINGERMOTION:
        engine.PushInput(InputEvent::PointerMove(FingerId(ev.tfinger.fingerId, false),
                                                 {ev.tfinger.x * size.x, ev.tfinger.y * size.y}));
        break;
      case SDL_FINGERUP:
        // Passing true frees the small id for the next finger.
        engine.PushInput(InputEvent::PointerUp(FingerId(ev.tfinger.fingerId, true),
                                               {ev.tfinger.x * size.x, ev.tfinger.y * size.y}));
        break;
      case SDL_KEYDOWN:
        engine.PushInput(InputEvent::KeyDown(ev.key.keysym.sym, ev.key.repeat != 0));
        break;
      case SDL_KEYUP:
        engine.PushInput(InputEvent::KeyUp(ev.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        engine.PushInput(InputEvent::TextInput(ev.text.text));
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          engine.PushInput(InputEvent::Focus(true));
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          engine.PushInput(InputEvent::Focus(false));
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace engine
