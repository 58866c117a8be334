#pragma once
// The window's event pump: turns SDL events into the core's InputEvent records (mouse as
// finger 0, each touch finger as its own id from 1 up, keys, text, focus), lets the renderer
// handle resizes and F11, and reports a quit request.

#include "engine/core/Engine.h"

namespace engine {

class Renderer;

// Drains the SDL queue into `engine`; false once the window was asked to close. With a wait
// above 0 it first sleeps in SDL's event wait until an event arrives or that many seconds
// have passed.
bool PumpWindowEvents(Engine& engine, Renderer* renderer, double waitSeconds = 0.0);

}  // namespace engine
