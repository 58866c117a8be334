#pragma once
// 2D collision shapes. A collider belongs to the Rigidbody2D on its own object or on the
// nearest ancestor (enabled, active); without one it is a static obstacle with a body of its
// own that follows its transform (a tweened pin, a dragged UI element). Shapes are given in
// the object's local space, before its scale; on a UI object (RectTransform) an unset size
// takes the element's rectangle, so a collider on a 300 × 40 pin is a 300 × 40 box without
// further data.
//
// Fields are compared before each fixed step; a change (and a change of the object's scale,
// rectangle size or layer) rebuilds the shape at that step. A trigger reports overlaps
// (OnTriggerEnter/Stay/Exit) and pushes nothing; the others report collisions.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class ContactHandler;
template <class T>
class TypeBuilder;
class PhysicsWorld;
class RectTransform;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;

  // The body this collider belongs to (nullptr for a static collider or when disabled).
  Rigidbody2D* AttachedRigidbody() const;
  // Whether the world point lies inside this shape.
  bool OverlapPoint(Vector2 worldPoint) const;
  // World-space bounds of the shape (empty when disabled).
  Rect Bounds() const;
  // Rebuilds the shape now (the next step would do it anyway).
  void Refresh();
  static void Register(TypeBuilder<Collider2D>& t);

  // The contact receivers of this collider: components of its object (and of its body's
  // object) that implement ContactHandler. Refreshed when those objects' components change.
  struct Receiver {
    ObjectId id;
    Component* component;
    ContactHandler* handler;
  };
  const std::vector<Receiver>& Receivers();
  bool HasReceivers() { return !Receivers().empty(); }
  // The union of the receivers' StaysWanted().
  unsigned StaysWanted() {
    Receivers();
    return _staysWanted;
  }
  // The nearest enabled Rigidbody2D on this object or an ancestor, which this collider joins.
  Rigidbody2D* GetComponentInParentBody() const;

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The local-space rectangle of the object's RectTransform, if it has one.
  bool LocalRect(Rect& rect) const;
  // Builds the fixtures of this kind on `body`; `toBody` maps the object's local units to the
  // body's frame in metres.
  virtual void CreateFixtures(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) = 0;
  // True when a kind-specific field changed since the last build (and records the new values).
  virtual bool KindChanged() = 0;
  b2Fixture* AddFixture(b2Body& body, const b2FixtureDef& def);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Attach();
  void Detach();
  void BuildFixtures();
  void DestroyFixtures();
  void Rebuild();
  bool NeedsRebuild();
  Affine2D ToBodyMatrix() const;

  PhysicsWorld* _world = nullptr;
  RectTransform* _rect = nullptr;  // the object's, when it is a UI element
  b2Body* _body = nullptr;
  Rigidbody2D* _rigidbody = nullptr;  // owner of _body, or null when the body is our own
  std::vector<b2Fixture*> _fixtures;
  // Applied values, compared before each step.
  bool _appliedTrigger = false;
  Vector2 _appliedOffset;
  float _appliedDensity = 1.0f;
  float _appliedFriction = 0.4f;
  float _appliedBounciness = 0.0f;
  int _appliedLayer = 0;
  Vector3 _appliedScale = Vector3::One();
  Rect _appliedRect;
  Affine2D _appliedToBody;
  // Pose of our own static body as last synced.
  Vector2 _syncedPosition;
  float _syncedRotation = 0.0f;
  size_t _worldIndex = ~size_t{0};
  uint64_t _serial = 0;
  // Contact receivers on this object (and the body's object), rebuilt when components change.
  std::vector<Receiver> _receivers;
  size_t _receiverComponentCount = ~size_t{0};
  unsigned _staysWanted = 0;
  size_t _receiverBodyComponentCount = ~size_t{0};
};

// A box: `size` in local units (zero: the RectTransform's rectangle, or 100 × 100), centred on
// `offset` (plus the rectangle's centre when sized from it), turned by `angle` degrees.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size;
  float angle = 0.0f;
  // Rounded corners, in local units.
  float edgeRadius = 0.0f;
  std::string TypeName() const override { return "BoxCollider2D"; }
  static void Register(TypeBuilder<BoxCollider2D>& t);

 protected:
  void CreateFixtures(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) override;
  bool KindChanged() override;

 private:
  Vector2 _appliedSize;
  float _appliedAngle = 0.0f;
  float _appliedEdgeRadius = 0.0f;
};

// A circle of `radius` local units (zero: half the shorter side of the RectTransform's
// rectangle, or 50) around `offset`. A non-uniform scale uses the larger factor.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.0f;
  std::string TypeName() const override { return "CircleCollider2D"; }
  static void Register(TypeBuilder<CircleCollider2D>& t);

 protected:
  void CreateFixtures(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) override;
  bool KindChanged() override;

 private:
  float _appliedRadius = -1.0f;
};

// A closed polygon (convex or not; split into convex pieces) through `points`, local units
// relative to `offset`. Empty: the RectTransform's rectangle.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;
  std::string TypeName() const override { return "PolygonCollider2D"; }
  static void Register(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void CreateFixtures(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) override;
  bool KindChanged() override;

 private:
  std::vector<Vector2> _appliedPoints;
};

// An open line strip through `points` (at least two), local units relative to `offset`.
// Both sides collide. Good for floors and walls.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;
  std::string TypeName() const override { return "EdgeCollider2D"; }
  static void Register(TypeBuilder<EdgeCollider2D>& t);

 protected:
  void CreateFixtures(b2Body& body, const Affine2D& toBody, const b2FixtureDef& def) override;
  bool KindChanged() override;

 private:
  std::vector<Vector2> _appliedPoints;
};

}  // namespace engine
