#pragma once
// A small particle system: bursts and continuous emission from the object's position, each
// particle with a lifetime, a speed in a cone, gravity and drag, and colour and size that move
// from their start to their end values over its life. Randomness comes from the shared
// generator (engine::Random), so a seeded run emits the same particles.
//
// Particles live in the space of the emitter: `space` UI draws them over the canvases in
// canvas units (for effects on UI levels), World through the main camera in world units.
// Once emitted they no longer follow the emitter. Presets (Fireworks, Sparks, Water) set the
// emission fields when the component wakes, replacing what the file gave for those fields.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;
template <class T>
class TypeBuilder;

enum class ParticleSpace { UI = 0, World = 1 };
enum class ParticlePreset { None = 0, Fireworks, Sparks, Water };

class ParticleSystem : public Component {
 public:
  ParticlePreset preset = ParticlePreset::None;
  ParticleSpace space = ParticleSpace::UI;
  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.0f;       // seconds per emission cycle
  float rateOverTime = 10.0f;  // particles per second while playing
  int burstCount = 0;          // particles per burst
  int bursts = 1;              // bursts per cycle, the first at its start
  float burstInterval = 0.3f;  // seconds between the bursts of a cycle
  float burstSpread = 0.0f;    // each burst centred at a random point this far from the emitter
  int maxParticles = 1000;
  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
  float speedMin = 100.0f, speedMax = 100.0f;  // units per second
  float sizeMin = 10.0f, sizeMax = 10.0f;      // diameter in units
  float endSizeFactor = 1.0f;                  // size at the end of life, times the start size
  float direction = 90.0f;                     // degrees, 90 = up
  float spread = 360.0f;                       // cone width in degrees around direction
  float shapeRadius = 0.0f;                    // spawn inside this circle
  float gravity = 0.0f;                        // units per second squared, downwards
  float drag = 0.0f;                           // fraction of speed lost per second
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0.0f);
  // When not empty, each burst (and each continuous particle) takes one of these as its start
  // colour, keeping endColor's alpha over startColor's hue at the end.
  std::vector<Color> palette;
  bool useUnscaledTime = false;
  std::string sprite;  // empty: a soft round dot
  int sortingOrder = 0;

  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 10.0f;
    Color color;
  };

  void Play();
  // Stops emitting; with clear the living particles vanish too.
  void Stop(bool clear = false);
  void Emit(int count);
  void Clear() { _particles.clear(); }
  bool IsPlaying() const { return _playing; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  size_t ParticleCount() const { return _particles.size(); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Steps the simulation (the frame's Update does this; tests and tools may).
  void Simulate(float dt);
  void ApplyPreset(ParticlePreset p);
  // Current colour and size of a particle.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  std::string TypeName() const override { return "ParticleSystem"; }
  static void Register(TypeBuilder<ParticleSystem>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { --s_enabled; }
  void Update() override;

 private:
  void EmitAt(Vector2 centre, int count, const Color* burstColor);
  Color PickColor() const;

  std::vector<Particle> _particles;
  bool _playing = false;
  float _cycleTime = 0.0f;
  int _burstsDone = 0;
  float _emitCarry = 0.0f;
  // Enabled systems on active objects, in every engine: with none the passes skip their walk.
  static inline int s_enabled = 0;
  friend void DrawParticles(Renderer& renderer, ParticleSpace space);
};

// Draws every particle system of the engine in `space` (the effects pass; see EffectsSystem).
void DrawParticles(Renderer& renderer, ParticleSpace space);

}  // namespace engine
