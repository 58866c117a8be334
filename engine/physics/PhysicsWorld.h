#pragma once
// The 2D physics world of one Engine: a Box2D world stepped in the engine's fixed-step physics
// phase (0.02 s), the transform sync in both directions, contact delivery to components in the
// contact-callbacks phase, layers and their collision matrix, and point picking.
//
// Created on first use by any Rigidbody2D or Collider2D (PhysicsWorld::Of(engine)), or
// explicitly to change settings before bodies exist.
//
// Units: the game works in world units (UI elements are hundreds of units across); Box2D is
// tuned for objects of 0.1 to 10 metres, so the world divides by unitsPerMeter (100) on the
// way in. Gravity is given in world units per second squared, like every other quantity:
// the default (0, -9.81) is slow for UI-sized objects, and bodies meant to fall at the pace of
// real objects set gravityScale 100.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PoseCache.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public Subsystem {
 public:
  static constexpr float kDefaultUnitsPerMeter = 100.0f;

  explicit PhysicsWorld(Engine& engine, float unitsPerMeter = kDefaultUnitsPerMeter);
  ~PhysicsWorld() override;

  // The engine's world, created on first call.
  static PhysicsWorld& Of(Engine& engine);

  Engine& GetEngine() const { return _engine; }
  float UnitsPerMeter() const { return _unitsPerMeter; }

  Vector2 Gravity() const { return _gravity; }
  void SetGravity(Vector2 unitsPerSecondSquared);

  // Layers. Changing the matrix refilters every shape at the next step.
  const CollisionMatrix& Matrix() const { return _matrix; }
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const { return _matrix.Collides(layerA, layerB); }

  // Picking. World points; the collider nearest the viewer (lowest world z; on a tie the one
  // enabled last) among those on layers in `layerMask`. Triggers count unless excluded.
  Collider2D* OverlapPoint(Vector2 worldPoint, uint32_t layerMask = PhysicsLayers::kAllLayers,
                           bool includeTriggers = true) const;
  std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint,
                                           uint32_t layerMask = PhysicsLayers::kAllLayers,
                                           bool includeTriggers = true) const;
  // Screen points (window pixels, y down) go through the screen-to-world mapping, which the
  // renderer's camera installs; until then screen and world coincide, with y flipped about
  // the window height given to SetScreenHeight.
  using ScreenToWorld = std::function<Vector2(Vector2 screen)>;
  void SetScreenToWorld(ScreenToWorld mapping) { _screenToWorld = std::move(mapping); }
  void SetScreenHeight(float pixels) { _screenHeight = pixels; }
  Vector2 ScreenToWorldPoint(Vector2 screen) const;
  Collider2D* PickAtScreen(Vector2 screen, uint32_t layerMask = PhysicsLayers::kAllLayers) const;

  // Runs one fixed step now (the engine's physics hook calls this; benchmarks and tools may).
  void Step(float dt);
  // Delivers the contacts gathered since the last delivery (the contact-callbacks hook).
  void DeliverContacts();

  // Solver counters for tests and benchmarks.
  size_t BodyCount() const;
  size_t ActiveContactCount() const { return _active.size(); }
  b2World& Solver() { return *_world; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  class Listener;

  struct PairKey {
    const b2Fixture* a;
    const b2Fixture* b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept {
      return std::hash<const void*>{}(k.a) * 31u ^ std::hash<const void*>{}(k.b);
    }
  };
  enum class EventKind { Enter, Exit };
  struct ContactEvent {
    EventKind kind;
    PairKey key;
    ObjectId a, b;  // the colliders
    bool trigger;
    Vector2 normal;  // from a towards b
    Vector2 points[2];
    int pointCount = 0;
    Vector2 relativeVelocity;  // b's velocity minus a's
    bool done = false;         // delivered early, by ReleaseContacts
  };
  struct ActivePair {
    ObjectId a, b;
    Collider2D* colliderA;
    Collider2D* colliderB;
    b2Contact* contact;
    bool trigger;
    bool fresh;  // entered in the current delivery: no stay yet
  };

  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  // Body destruction requested while contacts are delivered waits for the end of the delivery.
  void DestroyBody(b2Body* body);
  void DestroyFixture(b2Fixture* fixture);
  void Refilter();
  void ApplyFilter(Collider2D& collider);
  void FlushDeferred();
  // A collider about to be freed: its partners get the exits of every contact it still has
  // (queued or yet to be reported), now, while it can still be named in the callback.
  void ReleaseContacts(Collider2D& collider);

  void OnBeginContact(b2Contact* contact);
  void OnEndContact(b2Contact* contact);
  void FillEvent(ContactEvent& e, b2Contact* contact) const;
  void Deliver(const ContactEvent& e);
  void DeliverStay(const ActivePair& p);
  static Collider2D* ResolveCollider(ObjectId id);

  Engine& _engine;
  float _unitsPerMeter;
  Vector2 _gravity{0.0f, -9.81f};
  CollisionMatrix _matrix;
  bool _matrixDirty = false;
  std::unique_ptr<Listener> _listener;
  std::unique_ptr<b2World> _world;
  std::vector<Rigidbody2D*> _bodies;      // enabled bodies, for the sync
  std::vector<Collider2D*> _colliders;    // enabled colliders
  std::vector<ContactEvent> _events;      // since the last delivery
  std::unordered_map<PairKey, ActivePair, PairKeyHash> _active;
  std::vector<b2Body*> _deferredBodies;
  std::vector<b2Fixture*> _deferredFixtures;
  bool _delivering = false;
  bool _stepping = false;
  uint64_t _nextSerial = 1;
  PoseCache _poses;  // during Step only
  ScreenToWorld _screenToWorld;
  float _screenHeight = 0.0f;
  HookId _stepHook, _contactHook;
  uint64_t _activity = 0;
};

}  // namespace engine
