#pragma once
// The flowing light of a sprite: a soft slanted band of light that sweeps across it from left
// to right as `moveTime` goes from 0 to 1. The band is the sprite's own pixels added in the
// band's colour, so it lights only what the sprite covers (its transparent parts stay dark).

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class Renderer;

struct LightBandStyle {
  float width = 0.22f;  // of the sprite's width, edge to edge
  float slant = 0.35f;  // x shift of the band per unit of height (both as fractions of the rect)
  Color color = Color{1.0f, 1.0f, 0.92f, 0.85f};
};

// `local` is the sprite's rect in the space `toScreen` maps to window pixels. At moveTime 0
// and 1 the band lies just outside the rect (nothing is drawn).
void DrawLightBand(Renderer& renderer, SDL_Texture* texture, const Rect& local, const Affine2D& toScreen,
                   float moveTime, const LightBandStyle& style = {});

}  // namespace engine
