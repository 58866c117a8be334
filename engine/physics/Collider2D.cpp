/*
 * Turns collider components into Box2D fixtures and keeps those fixtures in step with the
 * components' fields. Attach picks the body, either that of the nearest active Rigidbody2D at or
 * above the object or a static one made for this collider, and BuildFixtures has the concrete kind
 * add its shapes. Each build records the values it used, and NeedsRebuild compares them with the
 * current ones to tell whether the shape is out of date. Lengths are divided by the world's units
 * per metre on the way into Box2D and multiplied by it on the way out.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Square metres; below this Box2D cannot build a hull.
constexpr float kMinArea = 4.0f * b2_linearSlop * b2_linearSlop;

// The tolerance is 1e-4 up to magnitude 1 and grows with the value above that: an offset of 50 may
// differ by 0.005. This absorbs the rounding in a matrix recomputed from a moving body, which
// would otherwise cause needless rebuilds.
bool Near(const Affine2D& x, const Affine2D& y) {
  const float e = 1e-4f;
  auto n = [&](float a, float b) { return std::fabs(a - b) <= e * std::max(1.0f, std::fabs(a)); };
  return n(x.a, y.a) && n(x.b, y.b) && n(x.c, y.c) && n(x.d, y.d) && n(x.tx, y.tx) && n(x.ty, y.ty);
}

b2Vec2 ToB2(const Affine2D& m, Vector2 p) {
  const Vector2 q = m.TransformPoint(p);
  return b2Vec2(q.x, q.y);
}

// Takes the longer of the two transformed unit axes. The matrix already includes the conversion to
// metres, so a scale of 2 by 3 at 100 units per metre gives 0.03.
float MaxScale(const Affine2D& m) {
  return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// Shoelace sum, with the modulo closing the loop from the last point to the first.
// Counter-clockwise points give a positive area and clockwise points a negative one.
float SignedArea(const std::vector<b2Vec2>& pts) {
  float a = 0.0f;
  for (size_t i = 0, n = pts.size(); i < n; ++i) a += b2Cross(pts[i], pts[(i + 1) % n]);
  return 0.5f * a;
}

// Convex here means that all corners turn the same way, so either winding passes.
bool IsConvex(const std::vector<b2Vec2>& pts) {
  const size_t n = pts.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2 e1 = pts[(i + 1) % n] - pts[i];
    const b2Vec2 e2 = pts[(i + 2) % n] - pts[(i + 1) % n];
    const float c = b2Cross(e1, e2);
    // A nearly straight corner has no reliable sign, so it neither sets the direction nor breaks
    // it.
    if (std::fabs(c) < 1e-9f) continue;
    const int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside.
bool PointInTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  const float d1 = b2Cross(b - a, p - a), d2 = b2Cross(c - b, p - b), d3 = b2Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
std::vector<std::array<b2Vec2, 3>> Triangulate(std::vector<b2Vec2> pts) {
  std::vector<std::array<b2Vec2, 3>> out;
  // A backstop only: each pass removes one point or leaves the loop.
  size_t guard = pts.size() * pts.size() + 8;
  while (pts.size() > 3 && guard-- > 0) {
    const size_t n = pts.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      const b2Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
      if (b2Cross(b - a, c - b) <= 0.0f) continue;  // reflex
      bool inside = false;
      for (size_t j = 0; j < n && !inside; ++j) {
        // The candidate's own corners lie on its boundary, which PointInTriangle counts as inside,
        // so testing them would reject every ear.
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        inside = PointInTriangle(pts[j], a, b, c);
      }
      if (inside) continue;
      out.push_back({a, b, c});
      // Cutting off the tip leaves a polygon with one point fewer. The indices have shifted, so
      // the search starts again from the first point.
      pts.erase(pts.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what we have
  }
  // The remainder is the last triangle: a convex pentagon yields two clipped ears and this one.
  if (pts.size() == 3) out.push_back({pts[0], pts[1], pts[2]});
  return out;
}

}  // namespace

// [SECTION] Lifecycle

void Collider2D::OnEnable() {
  // The world has to be set before Attach, which does nothing without one.
  _rect = GetGameObject().GetRectTransform();
  _world = &PhysicsWorld::Of(GetEngine());
  _world->Register(*this);
  Attach();
}

void Collider2D::OnDisable() {
  Detach();
  if (_world) _world->Unregister(*this);
}

// Also releases the contacts held for this collider, which OnDisable does not. Detach does nothing
// here if OnDisable has already run.
void Collider2D::OnDestroy() {
  Detach();
  if (_world) {
    _world->ReleaseContacts(*this);
    _world->Unregister(*this);
  }
}

// Starts at the object itself and walks up. Inactive objects are passed over without ending the
// search, and a Rigidbody2D counts only once its Box2D body exists.
Rigidbody2D* Collider2D::GetComponentInParentBody() const {
  for (GameObject* go = &GetGameObject(); go; go = go->Parent()) {
    if (!go->ActiveInHierarchy()) continue;
    for (Rigidbody2D* rb : go->GetComponents<Rigidbody2D>())
      if (rb->_body && rb->IsActiveAndEnabled()) return rb;
  }
  return nullptr;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const { return _rigidbody; }

void Collider2D::Attach() {
  if (_body || !_world) return;
  if (Rigidbody2D* rb = GetComponentInParentBody()) {
    _rigidbody = rb;
    _body = rb->_body;
  } else {
    // The static body takes only position and rotation, because a Box2D body has no scale;
    // ToBodyMatrix puts the scale into the shape instead. At 100 units per metre, x = 300 becomes
    // 3 m.
    const float upm = _world->UnitsPerMeter();
    const Vector2 p = GetTransform().Position().XY();
    const float r = GetTransform().Rotation();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x / upm, p.y / upm);
    def.angle = r * kDeg2Rad;
    _body = _world->Solver().CreateBody(&def);
    _syncedPosition = p;
    _syncedRotation = r;
  }
  BuildFixtures();
  // Box2D recomputes a body's mass when a fixture with density is added, so the component's own
  // mass settings have to be applied after the fixtures.
  if (_rigidbody) _rigidbody->ApplyMass();
}

void Collider2D::Detach() {
  if (!_body) return;
  DestroyFixtures();
  // A body of our own goes with the collider, while a shared one stays with its Rigidbody2D and
  // only has its mass updated.
  if (!_rigidbody) {
    _world->DestroyBody(_body);
  } else if (_rigidbody->_body) {
    Rigidbody2D* rb = _rigidbody;
    // Cleared before ApplyMass, so that during the call this collider no longer names the body as
    // its own.
    _rigidbody = nullptr;
    rb->ApplyMass();
  }
  _body = nullptr;
  _rigidbody = nullptr;
}

void Collider2D::DestroyFixtures() {
  for (b2Fixture* f : _fixtures) _world->DestroyFixture(f);
  _fixtures.clear();
}

Affine2D Collider2D::ToBodyMatrix() const {
  const float inv = 1.0f / _world->UnitsPerMeter();
  Affine2D m;
  // The body frame already has this object's position and rotation, so only scale and units
  // remain. A scale of 2 at 100 units per metre gives 0.02, which makes a width of 300 units 6 m.
  if (!_rigidbody || &_rigidbody->GetGameObject() == &GetGameObject()) {
    const Vector3 s = GetTransform().LossyScale();
    m.a = s.x;
    m.d = s.y;
  } else {
    const Transform& bt = _rigidbody->GetTransform();
    // The pose is built with scale 1 to match the Box2D body, so any scale on the body's object
    // stays in the result and reaches the shape.
    const Affine2D bodyPose = Affine2D::TRS(bt.Position().XY(), bt.Rotation(), {1.0f, 1.0f});
    m = bodyPose.Inverse() * GetTransform().LocalToWorldMatrix();
  }
  m.a *= inv;
  m.b *= inv;
  m.c *= inv;
  m.d *= inv;
  m.tx *= inv;
  m.ty *= inv;
  return m;
}

void Collider2D::BuildFixtures() {
  // These copies are what NeedsRebuild compares against. A new field that affects the shape needs
  // an entry in both places.
  _appliedTrigger = isTrigger;
  _appliedOffset = offset;
  _appliedDensity = density;
  _appliedFriction = friction;
  _appliedBounciness = bounciness;
  _appliedScale = GetTransform().LossyScale();
  // Reset first, because LocalRect leaves its argument untouched on an object without a
  // RectTransform.
  _appliedRect = {};
  LocalRect(_appliedRect);
  KindChanged();  // records the kind's fields
  _appliedToBody = ToBodyMatrix();
  b2FixtureDef def;
  def.density = density;
  def.friction = friction;
  def.restitution = bounciness;
  def.isSensor = isTrigger;
  def.userData.pointer = static_cast<uintptr_t>(Id().Packed());
  CreateFixtures(*_body, _appliedToBody, def);
  // The definition leaves the filter at Box2D's default, so the layer is applied once the fixtures
  // exist.
  _world->ApplyFilter(*this);
}

// Kinds must create fixtures through here, since DestroyFixtures, OverlapPoint and Bounds see only
// those in _fixtures. Box2D clones the shape, so callers may pass one on the stack.
b2Fixture* Collider2D::AddFixture(b2Body& body, const b2FixtureDef& def) {
  b2Fixture* f = body.CreateFixture(&def);
  _fixtures.push_back(f);
  return f;
}

bool Collider2D::NeedsRebuild() {
  if (!_body) return false;
  const int layer = GetGameObject().layer & 31;
  // A layer change needs only a new filter on the existing fixtures, not a rebuild.
  if (layer != _appliedLayer) _world->ApplyFilter(*this);
  if (isTrigger != _appliedTrigger || !(offset == _appliedOffset) || density != _appliedDensity ||
      friction != _appliedFriction || bounciness != _appliedBounciness)
    return true;
  if (!(GetTransform().LossyScale() == _appliedScale)) return true;
  if (_rect && !(_world->_poses.RectOf(*_rect) == _appliedRect)) return true;
  // Matters only for a collider on a child of the body's object: moving the child relative to the
  // body shifts its shape within the body's frame.
  if (_rigidbody && &_rigidbody->GetGameObject() != &GetGameObject() &&
      !Near(ToBodyMatrix(), _appliedToBody))
    return true;
  // KindChanged records the new values, so it goes last and only when nothing else did.
  return KindChanged();
}

void Collider2D::Rebuild() {
  if (!_body) return;
  DestroyFixtures();
  BuildFixtures();
  if (_rigidbody) _rigidbody->ApplyMass();
}

void Collider2D::Refresh() {
  if (!_body) return;
  Rebuild();
}

bool Collider2D::LocalRect(Rect& rect) const {
  if (RectTransform* rt = GetGameObject().GetRectTransform()) {
    rect = rt->GetRect();
    return true;
  }
  return false;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!_world) return false;
  const float upm = _world->UnitsPerMeter();
  const b2Vec2 p(worldPoint.x / upm, worldPoint.y / upm);
  // Edge shapes have no interior, so an EdgeCollider2D contains no point.
  for (b2Fixture* f : _fixtures)
    if (f->TestPoint(p)) return true;
  return false;
}

Rect Collider2D::Bounds() const {
  if (_fixtures.empty()) return {};
  const float upm = _world->UnitsPerMeter();
  b2AABB box{};
  bool first = true;
  for (b2Fixture* f : _fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, xf, i);
      // The first box replaces the zero-initialised one; combining with that would stretch the
      // bounds to the world origin.
      if (first) box = a;
      else box.Combine(a);
      first = false;
    }
  }
  return Rect::MinMax({box.lowerBound.x * upm, box.lowerBound.y * upm},
                      {box.upperBound.x * upm, box.upperBound.y * upm});
}

const std::vector<Collider2D::Receiver>& Collider2D::Receivers() {
  GameObject& own = GetGameObject();
  // Stays null when the body sits on this same object, so its components are not collected twice.
  GameObject* bodyObject =
      _rigidbody && &_rigidbody->GetGameObject() != &own ? &_rigidbody->GetGameObject() : nullptr;
  const size_t ownCount = own.Components().size();
  const size_t bodyCount = bodyObject ? bodyObject->Components().size() : 0;
  // The cached list holds while both component counts match and each stored id still resolves to
  // the same component. The counts start at the largest size_t, so the first call collects.
  if (ownCount == _receiverComponentCount && bodyCount == _receiverBodyComponentCount &&
      std::all_of(_receivers.begin(), _receivers.end(),
                  [](const Receiver& r) { return Object::Resolve(r.id) == r.component; }))
    return _receivers;
  _receivers.clear();
  _staysWanted = 0;
  auto collect = [&](GameObject& go) {
    for (const auto& c : go.Components())
      if (auto* h = dynamic_cast<ContactHandler*>(c.get())) {
        _receivers.push_back({c->Id(), c.get(), h});
        // The wanted stays are read at collection and kept until the list is next rebuilt.
        _staysWanted |= h->StaysWanted();
      }
  };
  collect(own);
  if (bodyObject) collect(*bodyObject);
  _receiverComponentCount = ownCount;
  _receiverBodyComponentCount = bodyCount;
  return _receivers;
}

// [SECTION] Kinds

void BoxCollider2D::CreateFixtures(b2Body& body, const Affine2D& m, const b2FixtureDef& def) {
  Vector2 centre = offset;
  Vector2 extent = size;
  Rect r;
  // One zero dimension is enough to take both from the rectangle: a size of (0, 50) on a 300 × 40
  // element gives 300 × 40.
  if ((extent.x == 0.0f || extent.y == 0.0f)) {
    if (LocalRect(r)) {
      extent = r.Size();
      // The rectangle need not be centred on the object's origin: one from (0, 0) to (300, 40)
      // moves the box by (150, 20).
      centre += r.Center();
    } else {
      extent = {100.0f, 100.0f};
    }
  }
  const Vector2 h = extent * 0.5f;
  const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  b2Vec2 pts[4];
  // The turn is about the box's own centre and comes before the object's scale, so a non-uniform
  // scale skews a turned box.
  for (int i = 0; i < 4; ++i) pts[i] = ToB2(m, centre + Vector2::Rotate(corners[i], angle));
  std::vector<b2Vec2> v(pts, pts + 4);
  // The absolute value lets a mirrored box through, whose corners run clockwise; Set builds its
  // own hull from them.
  if (std::fabs(SignedArea(v)) < kMinArea) {
    Log::Warning("BoxCollider2D on \"" + GetGameObject().Path() + "\": the box has no area; no shape");
    return;
  }
  b2PolygonShape shape;
  shape.Set(pts, 4);
  // Rounding goes on top of the solver's skin (b2_polygonRadius, what Set gives every other
  // polygon): without the skin, resting contacts jitter and bodies on a box never fall asleep.
  shape.m_radius = b2_polygonRadius + edgeRadius * MaxScale(m);
  b2FixtureDef d = def;
  d.shape = &shape;
  AddFixture(body, d);
}

bool BoxCollider2D::KindChanged() {
  // Comparing also records, so a second call without an edit in between returns false.
  const bool changed = !(size == _appliedSize) || angle != _appliedAngle || edgeRadius != _appliedEdgeRadius;
  _appliedSize = size;
  _appliedAngle = angle;
  _appliedEdgeRadius = edgeRadius;
  return changed;
}

void CircleCollider2D::CreateFixtures(b2Body& body, const Affine2D& m, const b2FixtureDef& def) {
  Vector2 centre = offset;
  float rad = radius;
  Rect r;
  if (rad <= 0.0f) {
    if (LocalRect(r)) {
      // The largest circle that fits: a 300 × 40 rectangle gives a radius of 20.
      rad = 0.5f * std::min(r.width, r.height);
      centre += r.Center();
    } else {
      rad = 50.0f;
    }
  }
  b2CircleShape shape;
  shape.m_p = ToB2(m, centre);
  shape.m_radius = rad * MaxScale(m);
  if (shape.m_radius <= 0.0f) return;
  b2FixtureDef d = def;
  d.shape = &shape;
  AddFixture(body, d);
}

bool CircleCollider2D::KindChanged() {
  const bool changed = radius != _appliedRadius;
  _appliedRadius = radius;
  return changed;
}

void PolygonCollider2D::CreateFixtures(b2Body& body, const Affine2D& m, const b2FixtureDef& def) {
  std::vector<Vector2> local = points;
  Rect r;
  if (local.empty() && LocalRect(r)) local = {r.Min(), {r.XMax(), r.y}, r.Max(), {r.x, r.YMax()}};
  if (local.size() < 3) {
    Log::Warning("PolygonCollider2D on \"" + GetGameObject().Path() +
                 "\": points: expected at least 3 points");
    return;
  }
  std::vector<b2Vec2> pts;
  for (Vector2 p : local) pts.push_back(ToB2(m, p + offset));
  // Triangulate needs counter-clockwise points, and a mirroring scale flips the winding of points
  // that were entered that way.
  if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  b2FixtureDef d = def;
  auto add = [&](const b2Vec2* v, int n) {
    // Box2D replaces a degenerate hull by a unit box: skip slivers ourselves.
    if (std::fabs(SignedArea(std::vector<b2Vec2>(v, v + n))) < kMinArea) return;
    b2PolygonShape shape;
    shape.Set(v, n);
    d.shape = &shape;
    AddFixture(body, d);
  };
  // One fixture if Box2D can hold the outline as a single polygon. Otherwise it is split, even
  // when convex: a regular 12-gon becomes ten triangles.
  if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(pts)) {
    add(pts.data(), static_cast<int>(pts.size()));
    return;
  }
  for (const auto& tri : Triangulate(pts)) add(tri.data(), 3);
}

bool PolygonCollider2D::KindChanged() {
  const bool changed = points != _appliedPoints;
  if (changed) _appliedPoints = points;
  return changed;
}

void EdgeCollider2D::CreateFixtures(b2Body& body, const Affine2D& m, const b2FixtureDef& def) {
  if (points.size() < 2) {
    Log::Warning("EdgeCollider2D on \"" + GetGameObject().Path() +
                 "\": points: expected at least 2 points");
    return;
  }
  std::vector<b2Vec2> pts;
  for (Vector2 p : points) {
    b2Vec2 q = ToB2(m, p + offset);
    // Measured from the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved far enough.
    if (!pts.empty() && b2DistanceSquared(q, pts.back()) < b2_linearSlop * b2_linearSlop) continue;
    pts.push_back(q);
  }
  // The points may all have merged into one, which leaves no segment to build.
  if (pts.size() < 2) return;
  b2FixtureDef d = def;
  if (pts.size() == 2) {
    b2EdgeShape shape;
    shape.SetTwoSided(pts[0], pts[1]);
    d.shape = &shape;
    AddFixture(body, d);
    return;
  }
  // Two-sided strip: one edge per segment (a chain is one-sided in this Box2D).
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    b2EdgeShape shape;
    shape.SetTwoSided(pts[i], pts[i + 1]);
    d.shape = &shape;
    AddFixture(body, d);
  }
}

bool EdgeCollider2D::KindChanged() {
  const bool changed = points != _appliedPoints;
  if (changed) _appliedPoints = points;
  return changed;
}

}  // namespace engine
