/*
 * Emits, moves and draws short-lived particles. Update hands the frame's time step to Simulate,
 * which ages and moves the living particles and then, while playing, adds bursts and continuous
 * emission through EmitAt. DrawParticles is a separate pass over the systems of one space: it maps
 * stored positions to window pixels with a View and asks ColorOf and SizeOf for each particle's
 * present look. Both sides work on the _particles list, whose positions are not relative to the
 * emitter.
 */
#include "engine/effects/ParticleSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"

namespace engine {

// [SECTION] Emission and simulation

void ParticleSystem::ApplyPreset(ParticlePreset p) {
  // Fields that a case does not name keep their values: Sparks leaves bursts alone, which has no
  // effect because its burstCount of 0 keeps the burst loop from running.
  preset = p;
  switch (p) {
    case ParticlePreset::None:
      return;
    case ParticlePreset::Fireworks:
      // Bursts fall at 0, 0.35 and 0.7 seconds, inside the 1.2-second cycle, for up to 210
      // particles in all.
      looping = false;
      duration = 1.2f;
      rateOverTime = 0.0f;
      burstCount = 70;
      bursts = 3;
      burstInterval = 0.35f;
      burstSpread = 260.0f;
      lifetimeMin = 0.9f;
      lifetimeMax = 1.5f;
      speedMin = 250.0f;
      speedMax = 620.0f;
      sizeMin = 10.0f;
      sizeMax = 18.0f;
      endSizeFactor = 0.3f;
      spread = 360.0f;
      gravity = 520.0f;
      drag = 1.2f;
      startColor = Color::White();
      endColor = Color(1.0f, 0.85f, 0.4f, 0.0f);
      palette = {Color::FromRgba8(255, 82, 82), Color::FromRgba8(255, 214, 64), Color::FromRgba8(92, 225, 130),
                 Color::FromRgba8(80, 180, 255), Color::FromRgba8(200, 120, 255)};
      return;
    case ParticlePreset::Sparks:
      looping = true;
      duration = 1.0f;
      rateOverTime = 60.0f;
      burstCount = 0;
      lifetimeMin = 0.2f;
      lifetimeMax = 0.5f;
      speedMin = 150.0f;
      speedMax = 380.0f;
      sizeMin = 5.0f;
      sizeMax = 9.0f;
      endSizeFactor = 0.1f;
      spread = 360.0f;
      gravity = 300.0f;
      drag = 0.5f;
      startColor = Color::FromRgba8(255, 240, 160);
      endColor = Color::FromRgba8(255, 120, 20, 0);
      palette.clear();
      return;
    case ParticlePreset::Water:
      looping = true;
      duration = 1.0f;
      rateOverTime = 45.0f;
      burstCount = 0;
      lifetimeMin = 1.2f;
      lifetimeMax = 1.8f;
      speedMin = 60.0f;
      speedMax = 160.0f;
      sizeMin = 14.0f;
      sizeMax = 22.0f;
      endSizeFactor = 0.7f;
      direction = -90.0f;
      spread = 30.0f;
      shapeRadius = 30.0f;
      gravity = 900.0f;
      drag = 0.0f;
      startColor = Color::FromRgba8(70, 160, 255, 230);
      endColor = Color::FromRgba8(40, 110, 230, 0);
      palette.clear();
      return;
  }
}

void ParticleSystem::Awake() {
  if (preset != ParticlePreset::None) ApplyPreset(preset);
}

void ParticleSystem::OnEnable() {
  // Paired with the decrement in OnDisable; DrawParticles returns at once when the count is 0, so
  // the two must stay balanced.
  ++s_enabled;
  if (playOnAwake && !_playing) Play();
}

// Restarts the cycle but keeps the living particles, so a second call adds to what is already on
// screen.
void ParticleSystem::Play() {
  _playing = true;
  _cycleTime = 0.0f;
  _burstsDone = 0;
  _emitCarry = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  if (clear) _particles.clear();
}

Color ParticleSystem::PickColor() const {
  if (palette.empty()) return startColor;
  return palette[static_cast<size_t>(Random::Range(0, static_cast<int>(palette.size())))];
}

// Adds up to count particles. Once maxParticles are alive the rest of the request is dropped, not
// postponed. With a null burstColor each particle picks its own colour.
void ParticleSystem::EmitAt(Vector2 centre, int count, const Color* burstColor) {
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    Particle p;
    Vector2 offset;
    if (shapeRadius > 0.0f) {
      const float a = Random::Range(0.0f, 360.0f);
      // The square root spreads the points evenly over the circle's area, where a plain random
      // radius would crowd the centre: a draw of 0.25 gives half the radius, which encloses a
      // quarter of the area.
      const float r = shapeRadius * std::sqrt(Random::Value01());
      offset = Vector2::Rotate({r, 0.0f}, a);
    }
    p.position = centre + offset;
    // Half the spread lies on each side of direction: Water's -90 and 30 give angles from -105 to
    // -75 degrees, a narrow stream downwards.
    const float angle = direction + Random::Range(-0.5f, 0.5f) * spread;
    p.velocity = Vector2::Rotate({Random::Range(speedMin, speedMax), 0.0f}, angle);
    // The lower limit keeps ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(Random::Range(lifetimeMin, lifetimeMax), 1e-3f);
    p.size = Random::Range(sizeMin, sizeMax);
    p.color = burstColor ? *burstColor : PickColor();
    _particles.push_back(p);
  }
}

void ParticleSystem::Emit(int count) { EmitAt(GetTransform().Position().XY(), count, nullptr); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  // keep is at least 0, so a large drag * dt stops a particle instead of reversing it. Fireworks'
  // drag of 1.2 over a 0.1-second step keeps 0.88 of the speed.
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  // Placed after the ageing, so a stopped system still lets its living particles finish. New ones
  // are added below and first move in the next step.
  if (!_playing) return;

  // Emit.
  const Vector2 origin = GetTransform().Position().XY();
  _cycleTime += dt;
  // One long step can owe several bursts: with an interval of 0.35, a first step of 0.4 fires
  // those due at 0 and 0.35 together.
  while (_burstsDone < bursts && burstCount > 0 && _cycleTime >= _burstsDone * burstInterval) {
    Vector2 centre = origin;
    if (burstSpread > 0.0f)
      centre += Vector2::Rotate({burstSpread * std::sqrt(Random::Value01()), 0.0f}, Random::Range(0.0f, 360.0f));
    const Color c = PickColor();
    EmitAt(centre, burstCount, &c);
    ++_burstsDone;
  }
  if (rateOverTime > 0.0f) {
    // The fraction left over is carried to the next step, or low rates would emit nothing: at 10
    // per second and steps of 0.016 the carry grows by 0.16, and the seventh step emits one
    // particle and keeps 0.12.
    _emitCarry += rateOverTime * dt;
    const int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    EmitAt(origin, n, nullptr);
  }
  if (_cycleTime >= duration) {
    if (looping) {
      // The overshoot is kept so that cycles do not drift: a 1-second cycle that reaches 1.03 goes
      // on at 0.03. The lower limit keeps fmod from returning NaN for a duration of 0.
      _cycleTime = std::fmod(_cycleTime, std::max(duration, 1e-3f));
      _burstsDone = 0;
    } else {
      _playing = false;
    }
  }
}

void ParticleSystem::Update() {
  const Time& t = GetTime();
  Simulate(useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime());
  // Frames are requested until the last particle has died, not just until emission ends.
  if (IsAlive()) GetEngine().RequestFrame();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  if (palette.empty()) return Color::Lerp(p.color, endColor, t);
  // A palette colour fades towards endColor's alpha, keeping its hue most of the way.
  Color end = Color::Lerp(p.color, endColor, 0.5f);
  end.a = endColor.a;
  return Color::Lerp(p.color, end, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  // With an endSizeFactor of 0.3, a particle halfway through its life has 0.65 of its start size.
  return p.size * LerpUnclamped(1.0f, endSizeFactor, t);
}

// [SECTION] Drawing

namespace {

// Where canvas (or world) points land in the window, and window pixels per unit.
struct View {
  Affine2D toScreen;
  float pixelsPerUnit = 1.0f;
};

// For UI, uses the root of the canvas above the system, else the first root canvas found, else the
// centre of the letterbox as origin. For World, uses the main camera, else the default world
// mapping.
View ViewFor(ParticleSystem& ps, ParticleSpace space) {
  Engine& engine = ps.GetEngine();
  View v;
  if (space == ParticleSpace::UI) {
    const Canvas* canvas = ps.GetGameObject().GetComponentInParent<Canvas>(true);
    if (!canvas)
      for (Canvas* c : engine.FindObjectsOfType<Canvas>())
        if (c->IsRootCanvas()) {
          canvas = c;
          break;
        }
    if (canvas) {
      v.toScreen = canvas->RootCanvas().CanvasToScreen();
      v.pixelsPerUnit = canvas->RootCanvas().ScaleFactor();
      return v;
    }
    const Letterbox box = Display::Of(engine).Fit();
    const Vector2 centre = box.offset + box.size * 0.5f;
    // The y scale is negative because units count upwards and window pixels downwards: with scale
    // 2 and centre (400, 300), the point (10, 20) lands at (420, 260).
    v.toScreen = {box.scale, 0.0f, 0.0f, -box.scale, centre.x, centre.y};
    v.pixelsPerUnit = box.scale;
    return v;
  }
  const Letterbox box = Display::Of(engine).Fit();
  if (Camera* cam = Camera::Main(engine)) {
    const Vector2 o = cam->WorldToScreen({0, 0}, box);
    const float ppu = cam->PixelsPerUnit(box);
    v.toScreen = {ppu, 0.0f, 0.0f, -ppu, o.x, o.y};
    v.pixelsPerUnit = ppu;
  } else {
    const Vector2 o = DefaultWorldToScreen({0, 0}, box);
    // The box's height stands for 19.2 units, so a box 960 pixels high gives 50 pixels per unit.
    const float ppu = box.size.y / (2.0f * 9.6f);
    v.toScreen = {ppu, 0.0f, 0.0f, -ppu, o.x, o.y};
    v.pixelsPerUnit = ppu;
  }
  return v;
}

}  // namespace

void DrawParticles(Renderer& renderer, ParticleSpace space) {
  if (ParticleSystem::s_enabled == 0) return;
  Engine& engine = renderer.GetEngine();
  auto systems = engine.FindObjectsOfType<ParticleSystem>();
  // The stable sort keeps systems of equal sortingOrder in the order they were found.
  std::stable_sort(systems.begin(), systems.end(),
                   [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
  EffectsSystem* fx = engine.GetSubsystem<EffectsSystem>();
  for (ParticleSystem* ps : systems) {
    if (ps->space != space || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
    SDL_Texture* tex = nullptr;
    if (!ps->sprite.empty()) tex = renderer.Textures().Get(ps->sprite).texture;
    if (!tex && fx) tex = fx->DotTexture();
    if (!tex) tex = renderer.WhiteTexture();
    const View v = ViewFor(*ps, space);
    for (const auto& p : ps->Particles()) {
      const Vector2 s = v.toScreen.TransformPoint(p.position);
      const float d = ps->SizeOf(p) * v.pixelsPerUnit;
      // Also skips particles whose size has shrunk to zero or below.
      if (d <= 0.1f) continue;
      const SDL_FRect r{s.x - d * 0.5f, s.y - d * 0.5f, d, d};
      renderer.DrawTexture(tex, nullptr, r, ps->ColorOf(p));
    }
  }
}

}  // namespace engine
