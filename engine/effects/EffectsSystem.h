#pragma once
// Per-engine drawing resources of the effects (folder-internal): the soft dot texture the
// particles use. Created by InstallEffects after the Renderer, so it is destroyed before it
// and frees its texture while the renderer still exists.

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"

namespace engine {

class Renderer;

class EffectsSystem : public Subsystem {
 public:
  explicit EffectsSystem(Renderer& renderer);
  ~EffectsSystem() override;
  SDL_Texture* DotTexture() const { return _dot; }

 private:
  Renderer& _renderer;
  SDL_Texture* _dot = nullptr;
  uint64_t _worldPass = 0, _uiPass = 0;
};

}  // namespace engine
