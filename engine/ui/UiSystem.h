#pragma once
// Wires the UI into an engine: the event system (input phase), layout of every canvas at the
// start of the Render phase and, when the engine has a Renderer (add it first), the canvas
// pass drawn after the world (order 100). Safe to call more than once.

#include "engine/core/Engine.h"

namespace engine {

class Renderer;

void InstallUi(Engine& engine);
// The canvas pass itself: layout, then every graphic of every canvas in draw order.
void DrawCanvases(Renderer& renderer);

}  // namespace engine
