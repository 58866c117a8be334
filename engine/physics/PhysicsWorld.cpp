/*
 * Keeps a Box2D simulation and the scene's transforms in step, and turns solver contacts into
 * component callbacks. A Step pushes changed fields and poses into the solver, advances it, then
 * writes the poses of awake, non-static bodies back. Contacts the solver reports are queued in
 * _events and tracked in _active; DeliverContacts later replays them as enter, stay and exit
 * calls. Those calls may destroy objects, so events name colliders by id, and bodies or fixtures
 * released during a step or delivery wait in deferred lists for FlushDeferred. Picking queries the
 * same solver world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// [SECTION] Solver callbacks: recorded only; nothing of the game runs inside the step.
// Box2D's filter bits are 16 wide and we have 32 layers, so each fixture carries its layer
// index in categoryBits and this filter asks the world's matrix.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Listener(PhysicsWorld& w) : _w(w) {}
  void BeginContact(b2Contact* contact) override { _w.OnBeginContact(contact); }
  void EndContact(b2Contact* contact) override { _w.OnEndContact(contact); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return _w._matrix.Collides(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
  }

 private:
  PhysicsWorld& _w;
};

namespace {

// World units for positions, degrees for rotations. A pose written back after a step can read
// slightly differently through the transform chain; without this slack the rounding would count as
// a move by code and wake the body.
constexpr float kPoseTolerance = 1e-3f;

// The user data holds the packed id of a collider, not a pointer, so it can be resolved after that
// collider is gone. The const_cast is only there to reach GetUserData.
ObjectId FixtureOwner(const b2Fixture* f) {
  return ObjectId::FromPacked(static_cast<uint64_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer));
}

bool Moved(Vector2 a, Vector2 b, float ra, float rb) {
  return std::fabs(a.x - b.x) > kPoseTolerance || std::fabs(a.y - b.y) > kPoseTolerance ||
         std::fabs(ra - rb) > kPoseTolerance;
}

// A static or kinematic body moved by code: what rests on it must notice.
void WakeNeighbours(b2Body* body) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

}  // namespace

GameObject& Collision2D::OtherGameObject() const { return otherCollider->GetGameObject(); }

// [SECTION] Construction

PhysicsWorld::PhysicsWorld(Engine& engine, float unitsPerMeter)
    : _engine(engine),
      _unitsPerMeter(unitsPerMeter > 0.0f ? unitsPerMeter : kDefaultUnitsPerMeter),
      _listener(std::make_unique<Listener>(*this)),
      _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f / _unitsPerMeter))) {
  // The default gravity of 9.81 units/s² reaches the solver as 0.0981 m/s² at 100 units per metre.
  // A unitsPerMeter of zero or less falls back to the default, so the divisions by it stay
  // defined.
  _world->SetContactListener(_listener.get());
  _world->SetContactFilter(_listener.get());
  _stepHook = engine.AddHook(FramePhase::PhysicsStep, [this](Engine& e) {
    Step(e.GetTime().FixedDeltaTime());
  });
  _contactHook = engine.AddHook(FramePhase::ContactCallbacks, [this](Engine&) { DeliverContacts(); });
  // Moving bodies need every frame; sleeping ones none.
  _activity = engine.AddActivity([this] {
    for (const Rigidbody2D* rb : _bodies)
      if (rb->_body && rb->_body->GetType() != b2_staticBody && rb->_body->IsAwake()) return true;
    return false;
  });
}

PhysicsWorld::~PhysicsWorld() {
  // The activity lambda captures this world, so the engine has to drop it before the world goes.
  _engine.RemoveActivity(_activity);
  // Components are gone by now (subsystems outlive scene objects); the solver frees the rest.
  _world->SetContactListener(nullptr);
  _world->SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSubsystem<PhysicsWorld>()) return *w;
  return engine.AddSubsystem<PhysicsWorld>(engine);
}

// Takes world units: (0, -981) becomes -9.81 m/s² at 100 units per metre. Box2D does not wake
// bodies when gravity changes, so a sleeping one would hang where it is without the loop.
void PhysicsWorld::SetGravity(Vector2 g) {
  _gravity = g;
  _world->SetGravity(b2Vec2(g.x / _unitsPerMeter, g.y / _unitsPerMeter));
  for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (_matrix.Collides(a, b) == collide) return;
  _matrix.SetCollides(a, b, collide);
  // Only flagged here: several changes in a row cost one Refilter, at the start of the next Step.
  _matrixDirty = true;
}

size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(_world->GetBodyCount()); }

// [SECTION] Registration

void PhysicsWorld::Register(Rigidbody2D& body) {
  // The body remembers its slot, which lets Unregister find it without a search.
  body._worldIndex = _bodies.size();
  _bodies.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
  size_t i = body._worldIndex;
  // A body that is not registered, or already removed, fails this test, so repeated calls do
  // nothing.
  if (i >= _bodies.size() || _bodies[i] != &body) return;
  // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C now at index 0.
  // Order in the list is therefore not registration order.
  _bodies[i] = _bodies.back();
  _bodies[i]->_worldIndex = i;
  _bodies.pop_back();
  // Has to come after the swap: if the body was itself the last entry, the line that updates the
  // moved entry has just written its old index back.
  body._worldIndex = ~size_t{0};
}

void PhysicsWorld::Register(Collider2D& collider) {
  collider._worldIndex = _colliders.size();
  // Serials only grow, so unlike the slot they record enabling order. Picking breaks depth ties
  // with them and ReleaseContacts sorts partners by them.
  collider._serial = _nextSerial++;
  _colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider2D& collider) {
  size_t i = collider._worldIndex;
  if (i >= _colliders.size() || _colliders[i] != &collider) return;
  _colliders[i] = _colliders.back();
  _colliders[i]->_worldIndex = i;
  _colliders.pop_back();
  collider._worldIndex = ~size_t{0};
}

// Box2D ends a body's touching contacts as it destroys it, so this can call back into OnEndContact
// and queue exits. It also refuses destruction while it is stepping.
void PhysicsWorld::DestroyBody(b2Body* body) {
  if (!body) return;
  if (_delivering || _stepping) {
    // Destroyed when the delivery ends: contact pointers held by the delivery stay valid.
    _deferredBodies.push_back(body);
    return;
  }
  _world->DestroyBody(body);
}

// A deferred fixture stays in the solver, and its contacts stay in _active, until FlushDeferred
// runs, unless ReleaseContacts takes them out first.
void PhysicsWorld::DestroyFixture(b2Fixture* fixture) {
  if (!fixture) return;
  if (_delivering || _stepping) {
    _deferredFixtures.push_back(fixture);
    return;
  }
  fixture->GetBody()->DestroyFixture(fixture);
}

void PhysicsWorld::ApplyFilter(Collider2D& collider) {
  // Masked to 0..31, the range of the collision matrix: layer 33 would act as layer 1.
  const int layer = collider.GetGameObject().layer & 31;
  for (b2Fixture* f : collider._fixtures) {
    b2Filter fd;
    fd.categoryBits = static_cast<uint16_t>(layer);
    // Left fully open, since the Listener's ShouldCollide replaces the usual mask test and reads
    // categoryBits alone.
    fd.maskBits = 0xffff;
    f->SetFilterData(fd);
  }
  collider._appliedLayer = layer;
}

// Existing contacts are not dropped here; Box2D marks them and asks ShouldCollide again during the
// next step, so this runs before the solver advances.
void PhysicsWorld::Refilter() {
  _matrixDirty = false;
  for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// [SECTION] Stepping

void PhysicsWorld::Step(float dt) {
  // Also protects the division by dt for move targets below.
  if (dt <= 0.0f) return;
  if (_matrixDirty) Refilter();
  const float upm = _unitsPerMeter;

  // Transforms and fields into the solver. UI elements read their pose through the cache
  // (their depth is theirs to keep: only plain transforms track z here).
  _poses.Clear();
  for (Rigidbody2D* rb : _bodies) {
    b2Body* body = rb->_body;
    if (!body) continue;
    // Goes before the pose sync: changed constraints reset _frozenPosition to the last synced
    // position, and a move by code found below must be able to replace it.
    rb->ApplyFields();
    Transform& t = rb->GetTransform();
    Vector3 p;
    if (rb->_rect) {
      p = {_poses.Position(t, rb->_rect), 0.0f};
    } else {
      p = t.Position();
      // The solver has no depth, so z is remembered here and put back with the simulated position.
      rb->_syncedZ = p.z;
    }
    const float r = t.Rotation();
    // Compared with the pose last exchanged with the solver, so only moves made by code get
    // through, not the solver's own results.
    if (Moved(p.XY(), rb->_syncedPosition, r, rb->_syncedRotation)) {
      body->SetTransform(b2Vec2(p.x / upm, p.y / upm), r * kDeg2Rad);
      body->SetAwake(true);
      if (body->GetType() != b2_dynamicBody) WakeNeighbours(body);
      rb->_syncedPosition = p.XY();
      rb->_syncedRotation = r;
      rb->_frozenPosition = p.XY();
    }
    if (rb->_hasMoveTarget) {
      b2Vec2 target(rb->_moveTarget.x / upm, rb->_moveTarget.y / upm);
      // The velocity that covers the distance in exactly one step: 10 units away is 0.1 m, which
      // at dt 0.02 gives 5 m/s. It replaces any velocity set earlier, and contacts can still stop
      // the body short.
      body->SetLinearVelocity((1.0f / dt) * (target - body->GetPosition()));
      body->SetAwake(true);
    }
    // After the move target, so a frozen axis wins over MovePosition.
    if (rb->_appliedConstraints & kFreezePosition) {
      b2Vec2 v = body->GetLinearVelocity();
      if (rb->_appliedConstraints & kFreezePositionX) v.x = 0.0f;
      if (rb->_appliedConstraints & kFreezePositionY) v.y = 0.0f;
      body->SetLinearVelocity(v);
    }
  }
  for (Collider2D* c : _colliders) {
    if (c->NeedsRebuild()) c->Rebuild();
    // Colliders attached to a rigidbody move with its body, which was synced above.
    if (c->_rigidbody || !c->_body) continue;
    // Our own static body follows the transform.
    Transform& t = c->GetTransform();
    const Vector2 p = c->_rect ? _poses.Position(t, c->_rect) : t.Position().XY();
    const float r = t.Rotation();
    if (Moved(p, c->_syncedPosition, r, c->_syncedRotation)) {
      c->_body->SetTransform(b2Vec2(p.x / upm, p.y / upm), r * kDeg2Rad);
      WakeNeighbours(c->_body);
      c->_syncedPosition = p;
      c->_syncedRotation = r;
    }
  }

  // While set, DestroyBody and DestroyFixture only queue their work.
  _stepping = true;
  // Eight velocity and three position iterations.
  _world->Step(dt, 8, 3);
  _stepping = false;

  // Simulated poses back to the transforms.
  _poses.Clear();
  for (Rigidbody2D* rb : _bodies) {
    b2Body* body = rb->_body;
    if (!body) continue;
    // Cleared before the sleeping and static bodies are skipped, so a target lasts one step for
    // every type. Nothing slows a kinematic body down, so it would drift on past the target if its
    // velocity stayed.
    if (rb->_hasMoveTarget) {
      rb->_hasMoveTarget = false;
      if (body->GetType() == b2_kinematicBody) body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    // A sleeping body has not moved; leaving its transform alone saves the write and the layout
    // work behind it.
    if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
    b2Vec2 bp = body->GetPosition();
    Vector2 p{bp.x * upm, bp.y * upm};
    // Contacts can still push a body along a frozen axis during the step, although its velocity
    // was zeroed before. The position is pinned in the solver as well as in the transform, or the
    // error would build up.
    if (rb->_appliedConstraints & kFreezePosition) {
      if (rb->_appliedConstraints & kFreezePositionX) p.x = rb->_frozenPosition.x;
      if (rb->_appliedConstraints & kFreezePositionY) p.y = rb->_frozenPosition.y;
      body->SetTransform(b2Vec2(p.x / upm, p.y / upm), body->GetAngle());
    }
    const float r = body->GetAngle() * kRad2Deg;
    Transform& t = rb->GetTransform();
    if (rb->_rect)
      _poses.SetPosition(*rb->_rect, p);
    else
      t.SetPosition({p, rb->_syncedZ});
    t.SetRotation(r);
    // What hangs below moved too: the poses cached so far may be under it.
    if (t.ChildCount() > 0) _poses.Clear();
    // Remembered as the shared pose, so the next Step does not mistake this write for a move by
    // code.
    rb->_syncedPosition = p;
    rb->_syncedRotation = r;
  }
  FlushDeferred();
}

void PhysicsWorld::FlushDeferred() {
  // A nested call leaves the lists to the outermost delivery or step.
  if (_delivering || _stepping) return;
  // Fixtures before bodies: destroying a body frees its fixtures, and a queued fixture of that
  // body would then be a dangling pointer.
  for (b2Fixture* f : _deferredFixtures) f->GetBody()->DestroyFixture(f);
  _deferredFixtures.clear();
  for (b2Body* b : _deferredBodies) _world->DestroyBody(b);
  _deferredBodies.clear();
}

// [SECTION] Contacts

Collider2D* PhysicsWorld::ResolveCollider(ObjectId id) {
  // Fixtures carry the id of the collider that made them, and ids are never reused (the
  // generation changes), so a live object behind one is that collider.
  return static_cast<Collider2D*>(Object::Resolve(id));
}

// Reads e.trigger, so the caller must set that first. Positions and velocities leave in world
// units.
void PhysicsWorld::FillEvent(ContactEvent& e, b2Contact* contact) const {
  const float upm = _unitsPerMeter;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  const int n = contact->GetManifold()->pointCount;
  e.normal = {wm.normal.x, wm.normal.y};
  e.pointCount = e.trigger ? 0 : std::min(n, 2);
  for (int i = 0; i < e.pointCount; ++i) e.points[i] = {wm.points[i].x * upm, wm.points[i].y * upm};
  b2Body* ba = contact->GetFixtureA()->GetBody();
  b2Body* bb = contact->GetFixtureB()->GetBody();
  // Triggers have no contact points, so their relative velocity is taken at the origin of body A.
  b2Vec2 at = e.pointCount > 0 ? wm.points[0] : ba->GetPosition();
  b2Vec2 rv = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
  e.relativeVelocity = {rv.x * upm, rv.y * upm};
}

// Runs inside the solver step, so it copies what the event needs while the contact still holds it
// and calls no game code.
void PhysicsWorld::OnBeginContact(b2Contact* contact) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  ContactEvent e;
  e.kind = EventKind::Enter;
  e.key = {fa, fb};
  e.a = FixtureOwner(fa);
  e.b = FixtureOwner(fb);
  e.trigger = fa->IsSensor() || fb->IsSensor();
  FillEvent(e, contact);
  // The fixture pair is the key under which OnEndContact finds this entry again. The last value
  // marks it fresh, which holds back stay calls until the delivery after the enter.
  _active[e.key] = ActivePair{e.a, e.b, ResolveCollider(e.a), ResolveCollider(e.b), contact,
                              e.trigger, true};
  _events.push_back(e);
}

void PhysicsWorld::OnEndContact(b2Contact* contact) {
  const b2Fixture* fa = contact->GetFixtureA();
  const b2Fixture* fb = contact->GetFixtureB();
  PairKey key{fa, fb};
  auto it = _active.find(key);
  // No entry means ReleaseContacts has already sent the exit for this pair; a second one would be
  // a duplicate.
  if (it == _active.end()) return;
  ContactEvent e;
  e.kind = EventKind::Exit;
  e.key = key;
  e.a = it->second.a;
  e.b = it->second.b;
  // Taken from the entry rather than from the fixtures, so an exit is of the same kind as its
  // enter.
  e.trigger = it->second.trigger;
  _active.erase(it);
  _events.push_back(e);
}

namespace {

template <class F>
void ForEachReceiver(Collider2D& c, F&& f) {
  // Copied: a callback may add or remove components. Most colliders have one or two
  // receivers, so the copy stays on the stack.
  const auto& live = c.Receivers();
  constexpr size_t kInline = 4;
  Collider2D::Receiver inlined[kInline];
  std::vector<Collider2D::Receiver> spilled;
  const Collider2D::Receiver* list = inlined;
  const size_t n = live.size();
  if (n <= kInline) {
    std::copy(live.begin(), live.end(), inlined);
  } else {
    spilled = live;
    list = spilled.data();
  }
  for (size_t i = 0; i < n; ++i) {
    const Collider2D::Receiver& r = list[i];
    // Checked before the component is touched: an earlier callback in this loop may have destroyed
    // it. The handler list is a snapshot, so it can still name it.
    if (Object::Resolve(r.id) != r.component) continue;
    if (!r.component->IsActiveAndEnabled()) continue;
    f(*r.handler);
  }
}

// The collider behind `id` if it is still `cached` (no lookup by type).
Collider2D* Alive(ObjectId id, Collider2D* cached) {
  return cached && Object::Resolve(id) == cached ? cached : nullptr;
}

}  // namespace

void PhysicsWorld::Deliver(const ContactEvent& e) {
  Collider2D* a = ResolveCollider(e.a);
  Collider2D* b = ResolveCollider(e.b);
  if (!a || !b) return;
  if (!a->HasReceivers() && !b->HasReceivers()) return;
  const bool enter = e.kind == EventKind::Enter;
  for (int side = 0; side < 2; ++side) {
    // Resolved again for each side, because callbacks on the first side may have destroyed either
    // collider.
    Collider2D* self = side == 0 ? ResolveCollider(e.a) : ResolveCollider(e.b);
    Collider2D* other = side == 0 ? ResolveCollider(e.b) : ResolveCollider(e.a);
    if (!self || !other) return;
    if (e.trigger) {
      ForEachReceiver(*self, [&](ContactHandler& h) {
        enter ? h.OnTriggerEnter(*other) : h.OnTriggerExit(*other);
      });
      continue;
    }
    Collision2D c;
    c.collider = self;
    c.otherCollider = other;
    c.rigidbody = self->AttachedRigidbody();
    c.otherRigidbody = other->AttachedRigidbody();
    // The event is stored as seen from a. With b moving at (-200, 0) and a at rest, a receives
    // (-200, 0) and b receives (200, 0): for both it is the other's velocity minus their own, and
    // the normal points towards the other.
    const float sign = side == 0 ? 1.0f : -1.0f;
    c.normal = e.normal * sign;
    c.relativeVelocity = e.relativeVelocity * sign;
    if (enter) {
      c.pointCount = e.pointCount;
      for (int i = 0; i < e.pointCount; ++i) c.points[i] = e.points[i];
    }
    ForEachReceiver(*self, [&](ContactHandler& h) {
      enter ? h.OnCollisionEnter(c) : h.OnCollisionExit(c);
    });
  }
}

void PhysicsWorld::DeliverStay(const ActivePair& p) {
  // Each collider tells through StaysWanted which kinds of stay call it has receivers for; a side
  // that wants none is skipped before any contact data is computed.
  const unsigned kind = p.trigger ? kTriggerStays : kCollisionStays;
  for (int side = 0; side < 2; ++side) {
    Collider2D* self = side == 0 ? Alive(p.a, p.colliderA) : Alive(p.b, p.colliderB);
    Collider2D* other = side == 0 ? Alive(p.b, p.colliderB) : Alive(p.a, p.colliderA);
    if (!self || !other) return;
    if (!(self->StaysWanted() & kind)) continue;
    if (p.trigger) {
      ForEachReceiver(*self, [&](ContactHandler& h) { h.OnTriggerStay(*other); });
      continue;
    }
    // The contact is alive: the pair is still in the active map.
    ContactEvent e;
    // Set before FillEvent, which would otherwise decide the number of points from an unset flag.
    e.trigger = false;
    FillEvent(e, p.contact);
    Collision2D c;
    c.collider = self;
    c.otherCollider = other;
    c.rigidbody = self->AttachedRigidbody();
    c.otherRigidbody = other->AttachedRigidbody();
    const float sign = side == 0 ? 1.0f : -1.0f;
    c.normal = e.normal * sign;
    c.relativeVelocity = e.relativeVelocity * sign;
    c.pointCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) c.points[i] = e.points[i];
    ForEachReceiver(*self, [&](ContactHandler& h) { h.OnCollisionStay(c); });
  }
}

void PhysicsWorld::DeliverContacts() {
  // Bounded: deferred destruction may report a few more exits, which are delivered too.
  for (int round = 0; round < 4; ++round) {
    _delivering = true;
    size_t next = 0;
    // By index, as callbacks may append to the queue and move its storage.
    for (; next < _events.size(); ++next) {
      // ReleaseContacts has already delivered this one.
      if (_events[next].done) continue;
      ContactEvent e = _events[next];  // copy: callbacks may append
      Deliver(e);
    }
    if (round == 0) {
      // Keys are gathered first and visited afterwards, since a stay callback may erase entries
      // from _active and break an iteration over it.
      std::vector<PairKey> stays;
      stays.reserve(_active.size());
      for (auto& [key, pair] : _active) {
        // A pair that entered in step 10 gets its enter in that delivery and its first stay in the
        // next one.
        if (pair.fresh) {
          pair.fresh = false;
          continue;
        }
        // Sleeping pairs first: after a pile settles they are nearly all of them.
        b2Body* ba = pair.contact->GetFixtureA()->GetBody();
        b2Body* bb = pair.contact->GetFixtureB()->GetBody();
        if (!ba->IsAwake() && !bb->IsAwake()) continue;
        const unsigned kind = pair.trigger ? kTriggerStays : kCollisionStays;
        Collider2D* ca = Alive(pair.a, pair.colliderA);
        Collider2D* cb = Alive(pair.b, pair.colliderB);
        const bool wanted = (ca && (ca->StaysWanted() & kind)) || (cb && (cb->StaysWanted() & kind));
        if (!wanted) continue;
        stays.push_back(key);
      }
      for (const PairKey& key : stays) {
        // Looked up again: an earlier stay callback may have released one of the colliders. The
        // entry is copied for the same reason.
        auto it = _active.find(key);
        if (it == _active.end()) continue;
        ActivePair copy = it->second;
        DeliverStay(copy);
      }
      // Stay callbacks may have added events; they have to go out before the queue is cleared.
      for (; next < _events.size(); ++next) {
        if (_events[next].done) continue;
        ContactEvent e = _events[next];
        Deliver(e);
      }
    }
    _events.clear();
    // Has to be reset before FlushDeferred, which does nothing while a delivery is running.
    _delivering = false;
    if (_deferredBodies.empty() && _deferredFixtures.empty()) break;
    FlushDeferred();
    // Exits reported by the flush take another round. After the fourth, what is still queued waits
    // for the next DeliverContacts.
    if (_events.empty()) break;
  }
}

void PhysicsWorld::ReleaseContacts(Collider2D& collider) {
  const ObjectId id = collider.Id();
  // Pairs the solver has not ended yet (its fixtures wait for the end of a delivery): ended
  // here, so that the solver's later report finds nothing. By partner, in enabling order.
  std::vector<std::pair<uint64_t, ContactEvent>> ended;
  for (auto it = _active.begin(); it != _active.end();) {
    const ActivePair& p = it->second;
    if (p.a != id && p.b != id) {
      ++it;
      continue;
    }
    ContactEvent e;
    e.kind = EventKind::Exit;
    e.key = it->first;
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    Collider2D* partner = ResolveCollider(p.a == id ? p.b : p.a);
    // A partner that no longer resolves sorts first, with serial 0. Sorting is needed because the
    // hash map's order depends on pointer values.
    ended.emplace_back(partner ? partner->_serial : 0, e);
    it = _active.erase(it);
  }
  std::stable_sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  // Appended behind the queue, so an enter still waiting for the same pair goes out before its
  // exit.
  for (auto& [serial, e] : ended) _events.push_back(e);
  // Everything queued that names this collider goes out now: after this call it is gone and
  // the regular delivery could no longer tell its partners who left.
  const bool wasDelivering = _delivering;
  // Set even outside a delivery, so anything the callbacks destroy is deferred and nested calls
  // leave the queue's entries in place.
  _delivering = true;
  for (size_t i = 0; i < _events.size(); ++i) {
    if (_events[i].done || (_events[i].a != id && _events[i].b != id)) continue;
    // Marked before the callbacks run, so neither a nested call nor the outer delivery sends it
    // again.
    _events[i].done = true;
    ContactEvent e = _events[i];  // copy: callbacks may append
    Deliver(e);
  }
  _delivering = wasDelivering;
  if (!_delivering) {
    // Only the outermost call may shrink the queue; DeliverContacts holds an index into it.
    std::erase_if(_events, [](const ContactEvent& e) { return e.done; });
    FlushDeferred();
  }
}

// [SECTION] Picking

Vector2 PhysicsWorld::ScreenToWorldPoint(Vector2 screen) const {
  if (_screenToWorld) return _screenToWorld(screen);
  // With a screen height of 600, screen point (10, 100) maps to (10, 500).
  return {screen.x, _screenHeight - screen.y};
}

// Shapes are tested where the solver has them, so a transform moved by code counts from the next
// Step on. Layer, trigger flag and depth are read live from the components.
std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point, uint32_t layerMask,
                                                       bool includeTriggers) const {
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(p)) return true;
      if (Collider2D* c = ResolveCollider(FixtureOwner(f))) {
        // A collider may own several fixtures; it is reported once. Returning true keeps the query
        // going.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
      }
      return true;
    }
  } q;
  q.p = b2Vec2(point.x / _unitsPerMeter, point.y / _unitsPerMeter);
  b2AABB box;
  // In metres. The box only selects candidates from the tree; TestPoint above makes the exact
  // decision.
  const float e = 1e-4f;
  box.lowerBound = q.p - b2Vec2(e, e);
  box.upperBound = q.p + b2Vec2(e, e);
  _world->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (Collider2D* c : q.found) {
    if (!c->IsActiveAndEnabled()) continue;
    if (!includeTriggers && c->isTrigger) continue;
    if (!((layerMask >> (c->GetGameObject().layer & 31)) & 1u)) continue;
    out.push_back(c);
  }
  // Nearest first: depths 0, 0 and -1 with serials 3, 7 and 1 come out as serials 1, 7, 3.
  std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) {
    float zx = x->GetTransform().Position().z, zy = y->GetTransform().Position().z;
    if (zx != zy) return zx < zy;
    return x->_serial > y->_serial;
  });
  return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask, bool includeTriggers) const {
  auto all = OverlapPointAll(point, layerMask, includeTriggers);
  return all.empty() ? nullptr : all.front();
}

Collider2D* PhysicsWorld::PickAtScreen(Vector2 screen, uint32_t layerMask) const {
  return OverlapPoint(ScreenToWorldPoint(screen), layerMask, true);
}

}  // namespace engine
