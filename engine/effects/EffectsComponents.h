#pragma once
// Registers ParticleSystem, SpriteAnimator and Material (and their records, enums and the UI
// types Material builds on) with the component registry, and installs the particle passes
// into a renderer. The app calls both once.

namespace engine {

class Engine;

void RegisterEffectsComponents();
// Adds the particle passes to the engine's Renderer, if it has one: World particles after the
// world sprites (order 50), UI particles over the canvases (order 150). Safe to call again.
void InstallEffects(Engine& engine);

}  // namespace engine
