/*
 * Ties a component's public fields to a Box2D body that exists while the component is enabled.
 * CreateBody builds it from the transform and fields and takes over the colliders below;
 * DestroyBody hands them back. Later field changes are noticed by ApplyFields, which compares them
 * with the _applied copies when the physics world steps. Velocities, forces and positions are
 * converted between world units and metres on every call.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

void Rigidbody2D::OnEnable() {
  _rect = GetGameObject().GetRectTransform();
  CreateBody();
}
void Rigidbody2D::OnDisable() { DestroyBody(); }
// Does nothing if OnDisable has already run, since DestroyBody returns when there is no body.
void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
  if (_body) return;
  _world = &PhysicsWorld::Of(GetEngine());
  const float upm = _world->UnitsPerMeter();
  Transform& t = GetTransform();
  const Vector3 p = t.Position();
  const float r = t.Rotation();
  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  def.position.Set(p.x / upm, p.y / upm);
  def.angle = r * kDeg2Rad;
  def.gravityScale = gravityScale;
  def.linearDamping = linearDrag;
  def.angularDamping = angularDrag;
  def.fixedRotation = (constraints & kFreezeRotation) != 0;
  def.bullet = continuousCollision;
  def.enabled = simulated;
  def.userData.pointer = static_cast<uintptr_t>(Id().Packed());
  _body = _world->Solver().CreateBody(&def);
  // These copies must match what the body was built with, or ApplyFields would miss a change or
  // apply one that never happened.
  _appliedType = bodyType;
  _appliedGravityScale = gravityScale;
  _appliedMass = mass;
  _appliedLinearDrag = linearDrag;
  _appliedAngularDrag = angularDrag;
  _appliedConstraints = constraints;
  _appliedContinuous = continuousCollision;
  _appliedSimulated = simulated;
  // The transform and the solver agree at this point, so the first Step sees no move by code.
  _syncedPosition = p.XY();
  _syncedRotation = r;
  _syncedZ = p.z;
  _frozenPosition = p.XY();
  _hasMoveTarget = false;
  _world->Register(*this);
  // Colliders below us that were static (or belonged to a body further up) join this body.
  for (Collider2D* c : GetGameObject().GetComponentsInChildren<Collider2D>()) {
    if (!c->_world || c->_rigidbody == this) continue;
    // A collider belongs to the nearest body above it; one with another rigidbody in between stays
    // there.
    if (c->GetComponentInParentBody() != this) continue;
    c->Detach();
    c->Attach();
  }
  // Last, because the mass is derived from the fixtures that have just been attached.
  ApplyMass();
}

void Rigidbody2D::DestroyBody() {
  if (!_body) return;
  // Detached before the body goes, because Box2D frees a body's fixtures with it. They are
  // attached again only once _body is null, so none of them can join the body being removed.
  std::vector<Collider2D*> orphans;
  for (Collider2D* c : GetGameObject().GetComponentsInChildren<Collider2D>(true)) {
    if (c->_rigidbody != this) continue;
    c->Detach();
    orphans.push_back(c);
  }
  _world->Unregister(*this);
  _world->DestroyBody(_body);
  _body = nullptr;
  // Colliders that stay enabled fall back to a body further up or to their own static one.
  for (Collider2D* c : orphans)
    if (c->IsActiveAndEnabled()) c->Attach();
}

void Rigidbody2D::ApplyFields() {
  if (bodyType != _appliedType) {
    _body->SetType(ToBox2D(bodyType));
    _appliedType = bodyType;
    // Box2D recomputes mass from densities when the type changes, so the mass set on the component
    // has to be applied again.
    ApplyMass();
  }
  if (gravityScale != _appliedGravityScale) {
    _body->SetGravityScale(gravityScale);
    // A sleeping body would not feel the new scale.
    _body->SetAwake(true);
    _appliedGravityScale = gravityScale;
  }
  if (mass != _appliedMass) {
    _appliedMass = mass;
    ApplyMass();
  }
  if (linearDrag != _appliedLinearDrag) {
    _body->SetLinearDamping(linearDrag);
    _appliedLinearDrag = linearDrag;
  }
  if (angularDrag != _appliedAngularDrag) {
    _body->SetAngularDamping(angularDrag);
    _appliedAngularDrag = angularDrag;
  }
  if (constraints != _appliedConstraints) {
    _body->SetFixedRotation((constraints & kFreezeRotation) != 0);
    _appliedConstraints = constraints;
    // A newly frozen axis is pinned to where the body was last synced.
    _frozenPosition = _syncedPosition;
  }
  if (continuousCollision != _appliedContinuous) {
    _body->SetBullet(continuousCollision);
    _appliedContinuous = continuousCollision;
  }
  if (simulated != _appliedSimulated) {
    _body->SetEnabled(simulated);
    _appliedSimulated = simulated;
  }
}

void Rigidbody2D::ApplyMass() {
  if (!_body || _body->GetType() != b2_dynamicBody) return;
  // Starts again from the fixtures' densities, so repeated calls do not scale an inertia that was
  // already scaled.
  _body->ResetMassData();
  if (mass <= 0.0f) return;  // densities decide
  b2MassData md;
  _body->GetMassData(&md);
  // Inertia grows with mass: if the fixtures give mass 2 and inertia 4, a mass of 6 makes the
  // ratio 3 and the inertia 12.
  const float ratio = md.mass > 0.0f ? mass / md.mass : 1.0f;
  md.mass = mass;
  md.I = md.I * ratio;
  // Without usable inertia from the fixtures, a small positive one is derived from the mass: 5
  // gives 0.05.
  if (md.I <= 0.0f) md.I = mass * 0.01f;
  _body->SetMassData(&md);
}

// Zero while there is no body. At 100 units per metre, 2.5 m/s in the solver reads as 250.
Vector2 Rigidbody2D::Velocity() const {
  if (!_body) return {};
  const b2Vec2 v = _body->GetLinearVelocity();
  const float upm = _world->UnitsPerMeter();
  return {v.x * upm, v.y * upm};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!_body) return;
  const float upm = _world->UnitsPerMeter();
  _body->SetLinearVelocity(b2Vec2(v.x / upm, v.y / upm));
  // Setting zero does not wake a sleeping body.
  if (v.x != 0.0f || v.y != 0.0f) _body->SetAwake(true);
}

float Rigidbody2D::AngularVelocity() const {
  return _body ? _body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!_body) return;
  _body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  if (degreesPerSecond != 0.0f) _body->SetAwake(true);
}

// Without a body the force is dropped, not kept for later. It holds one length factor, so 500
// becomes 5 N at 100 units per metre.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!_body) return;
  const float upm = _world->UnitsPerMeter();
  const b2Vec2 f(force.x / upm, force.y / upm);
  if (mode == ForceMode2D::Impulse)
    _body->ApplyLinearImpulseToCenter(f, true);
  else
    _body->ApplyForceToCenter(f, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_body) return;
  // Torque in kg·units²/s² per radian: two length factors to convert.
  const float upm = _world->UnitsPerMeter();
  // At 100 units per metre, 20000 becomes 2.
  const float t = torque / (upm * upm);
  if (mode == ForceMode2D::Impulse)
    _body->ApplyAngularImpulse(t, true);
  else
    _body->ApplyTorque(t, true);
}

// Only records the target; the next Step turns it into a velocity. A later call before that step
// replaces it, and CreateBody discards it.
void Rigidbody2D::MovePosition(Vector2 position) {
  _hasMoveTarget = true;
  _moveTarget = position;
}

// Reads the solver, so a transform moved by code shows here only after the next Step. Without a
// body the transform answers.
Vector2 Rigidbody2D::Position() const {
  if (!_body) return GetTransform().Position().XY();
  const b2Vec2 p = _body->GetPosition();
  const float upm = _world->UnitsPerMeter();
  return {p.x * upm, p.y * upm};
}

float Rigidbody2D::Rotation() const {
  return _body ? _body->GetAngle() * kRad2Deg : GetTransform().Rotation();
}

bool Rigidbody2D::IsSleeping() const { return _body && !_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  // Box2D also zeroes the velocities of a body put to sleep this way, so WakeUp does not resume
  // its motion.
  if (_body) _body->SetAwake(false);
}

}  // namespace engine
