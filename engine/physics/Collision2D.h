#pragma once
// What contact callbacks receive, and the interface a component implements to receive them.
//
// Callbacks run in the frame's contact-callbacks phase, after each fixed physics step, never
// inside the solver. Within one delivery: enters and exits in the order the solver reported
// them, then a stay for every pair that was already touching and still is (pairs whose bodies
// both sleep get no stay). A callback may destroy or disable objects, bodies and colliders:
// their solver state is released when the delivery ends, and a collider that is gone by the
// time its turn comes receives nothing.
//
// A component receives the contacts of colliders on its own object; a component on the object
// of a Rigidbody2D also receives those of the colliders of its child objects that belong to
// that body.
//
// The Collision2D record and the pointers in it are transient: valid during the callback only.

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  Collider2D* collider = nullptr;       // the receiver's collider
  Collider2D* otherCollider = nullptr;  // never null
  Rigidbody2D* rigidbody = nullptr;     // the receiver's body component, if any
  Rigidbody2D* otherRigidbody = nullptr;
  // Pointing from the receiver towards the other collider, in world units.
  Vector2 normal;
  // Up to two contact points in world units (none on exit).
  int pointCount = 0;
  Vector2 points[2];
  // The other body's velocity minus the receiver's at the contact, units per second.
  Vector2 relativeVelocity;

  GameObject& OtherGameObject() const;
};

// Which stay callbacks a handler uses (bits of ContactHandler::StaysWanted).
enum ContactStays : unsigned { kNoStays = 0, kCollisionStays = 1, kTriggerStays = 2, kAllStays = 3 };

// Mix into a Component (class Coin : public Component, public ContactHandler) and override
// what you need.
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  // The stays this handler wants. A stay is built for every touching pair after every step,
  // which adds up with hundreds of particles: a handler that reacts only to enters and exits
  // says kNoStays, and pairs nobody wants a stay of cost nothing.
  virtual unsigned StaysWanted() const { return kAllStays; }
  virtual void OnCollisionEnter(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnTriggerStay(Collider2D& /*other*/) {}
  virtual void OnTriggerExit(Collider2D& /*other*/) {}
};

}  // namespace engine
