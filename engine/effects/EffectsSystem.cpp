/*
 * Sets up particle drawing in a renderer and describes the effect components to the registry. The
 * subsystem builds a soft disc texture and adds two passes on construction, then removes them on
 * destruction, so the renderer must outlive it. InstallEffects keeps this to one instance per
 * engine. Separately, the Register functions pair names with members, and
 * RegisterEffectsComponents registers the enums and the record before the component types.
 */
#include "engine/effects/EffectsSystem.h"

#include <cmath>

#include "engine/effects/EffectsComponents.h"
#include "engine/effects/Material.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/UiComponents.h"

namespace engine {

EffectsSystem::EffectsSystem(Renderer& renderer) : _renderer(renderer) {
  // A white disc with a soft edge; particles tint it.
  constexpr int n = 32;
  // If the surface cannot be created, the texture is skipped but both passes are still added.
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32)) {
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres to the range -1 to 1. Column 0 gives 0.5 / 32 * 2 - 1 = -0.96875 and
        // column 31 gives +0.96875, so the disc is centred in the texture.
        const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Opaque up to radius 0.7, then falling linearly to 0 at radius 1: r = 0.85 gives 0.15 /
        // 0.3 = 0.5. The corners lie beyond radius 1 and stay clear.
        const float a = r >= 1.0f ? 0.0f : (r < 0.7f ? 1.0f : (1.0f - r) / 0.3f);
        // The pitch is in bytes and may include padding at the end of a row, so it is divided by
        // the 4 bytes of a pixel to index in whole pixels.
        px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(a * 255.0f));
      }
    _dot = renderer.CreateTexture(s);
    SDL_FreeSurface(s);
  }
  // The lambdas capture nothing and so hold no pointer to this object; the returned values are
  // kept so the destructor can remove the passes.
  _worldPass = renderer.AddPass(50, [](Renderer& r) { DrawParticles(r, ParticleSpace::World); });
  _uiPass = renderer.AddPass(150, [](Renderer& r) { DrawParticles(r, ParticleSpace::UI); });
}

EffectsSystem::~EffectsSystem() {
  _renderer.RemovePass(_worldPass);
  _renderer.RemovePass(_uiPass);
  if (_dot) SDL_DestroyTexture(_dot);
}

void InstallEffects(Engine& engine) {
  // A second instance would add both passes again and draw the particles twice.
  if (engine.GetSubsystem<EffectsSystem>()) return;
  // Without a renderer nothing is installed, and a later call can still succeed once there is one.
  if (Renderer* r = engine.GetSubsystem<Renderer>()) engine.AddSubsystem<EffectsSystem>(*r);
}

// The strings are registered names, separate from the C++ identifiers. Renaming a member leaves
// its registered name alone, while changing a string changes what lookups by name must use.
void ParticleSystem::Register(TypeBuilder<ParticleSystem>& t) {
  t.Field("preset", &ParticleSystem::preset)
      .Field("space", &ParticleSystem::space)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("burstInterval", &ParticleSystem::burstInterval)
      .Field("burstSpread", &ParticleSystem::burstSpread)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("lifetimeMin", &ParticleSystem::lifetimeMin)
      .Field("lifetimeMax", &ParticleSystem::lifetimeMax)
      .Field("speedMin", &ParticleSystem::speedMin)
      .Field("speedMax", &ParticleSystem::speedMax)
      .Field("sizeMin", &ParticleSystem::sizeMin)
      .Field("sizeMax", &ParticleSystem::sizeMax)
      .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("palette", &ParticleSystem::palette)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("sortingOrder", &ParticleSystem::sortingOrder);
  t.Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Emit", &ParticleSystem::Emit)
      .Method("Clear", &ParticleSystem::Clear);
}

void SpriteClip::Register(RecordBuilder<SpriteClip>& r) {
  r.Field("name", &SpriteClip::name)
      .Field("value", &SpriteClip::value)
      .Field("frames", &SpriteClip::frames)
      .Field("frameRate", &SpriteClip::frameRate)
      .Field("loop", &SpriteClip::loop);
}

void SpriteAnimator::Register(TypeBuilder<SpriteAnimator>& t) {
  t.Field("parameter", &SpriteAnimator::parameter)
      .Field("initialValue", &SpriteAnimator::initialValue)
      .Field("clips", &SpriteAnimator::clips)
      .Field("useUnscaledTime", &SpriteAnimator::useUnscaledTime);
  t.Method("SetIndex", &SpriteAnimator::SetIndex);
}

// Width and slant are bound to a getter and setter pair instead of a field, so writing them goes
// through SetBandWidth and SetBandSlant. Their registered names also lack the "Band" of the C++
// names.
void Material::Register(TypeBuilder<Material>& t) {
  t.Base<Graphic>()
      .Field("shader", &Material::shader)
      .Property("width", &Material::BandWidth, &Material::SetBandWidth)
      .Property("slant", &Material::BandSlant, &Material::SetBandSlant);
}

// A new enumerator has to be added to these lists as well before it has a registered name. Order
// counts further down: Material names Graphic as its base, so the UI types are registered before
// it.
void RegisterEffectsComponents() {
  RegisterEnum<ParticleSpace>("ParticleSpace", {{"UI", ParticleSpace::UI}, {"World", ParticleSpace::World}});
  RegisterEnum<ParticlePreset>("ParticlePreset", {{"None", ParticlePreset::None},
                                                  {"Fireworks", ParticlePreset::Fireworks},
                                                  {"Sparks", ParticlePreset::Sparks},
                                                  {"Water", ParticlePreset::Water}});
  RegisterRecord<SpriteClip>("SpriteClip");
  RegisterType<ParticleSystem>("ParticleSystem");
  RegisterType<SpriteAnimator>("SpriteAnimator");
  RegisterUiComponents();  // Graphic, the base of Material
  RegisterType<Material>("Material");
}

}  // namespace engine
