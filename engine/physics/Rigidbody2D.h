#pragma once
// A simulated 2D body. Its object's Transform and the body follow each other: before every
// fixed step a transform moved by code (a tween, a drag, SetPosition) teleports the body there,
// and after the step a dynamic body writes its pose back to the transform. Colliders on this
// object and on its descendants (that have no Rigidbody2D of their own) make up its shape.
//
// Units: positions in world units, velocities in units per second, angles in degrees.
// The world simulates at PhysicsWorld::unitsPerMeter units to a metre.
//
// Fields are read before each fixed step, so changing them at run time takes effect at the
// next step.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class RectTransform;
template <class T>
class TypeBuilder;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags for Rigidbody2D::constraints.
enum RigidbodyConstraints2D : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1,
  kFreezePositionY = 2,
  kFreezePosition = 3,
  kFreezeRotation = 4,
  kFreezeAll = 7,
};

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1.0f;
  // Kilograms; the colliders' densities only shape the mass distribution.
  float mass = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  uint32_t constraints = kConstraintsNone;
  // Continuous collision against other dynamic bodies (fast small objects).
  bool continuousCollision = false;
  // A body that is not simulated neither moves nor touches anything.
  bool simulated = true;

  Vector2 Velocity() const;
  void SetVelocity(Vector2 unitsPerSecond);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // Force in kg·units/s² (Force, applied over the next step) or an impulse in kg·units/s.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves to `position` during the next step, pushing what is in the way (kinematic bodies);
  // a dynamic body is carried there at the velocity it takes.
  void MovePosition(Vector2 position);
  Vector2 Position() const;  // the body's world position (the transform's, between steps)
  float Rotation() const;
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // The solver body while enabled; nullptr otherwise. For tools and benchmarks.
  b2Body* Body() const { return _body; }

  std::string TypeName() const override { return "Rigidbody2D"; }
  static void Register(TypeBuilder<Rigidbody2D>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  void CreateBody();
  void DestroyBody();
  void ApplyFields();
  void ApplyMass();

  b2Body* _body = nullptr;
  RectTransform* _rect = nullptr;  // the object's, when it is a UI element
  PhysicsWorld* _world = nullptr;
  // Applied values, compared with the fields before each step.
  RigidbodyType2D _appliedType = RigidbodyType2D::Dynamic;
  float _appliedGravityScale = 1.0f;
  float _appliedMass = 1.0f;
  float _appliedLinearDrag = 0.0f;
  float _appliedAngularDrag = 0.05f;
  uint32_t _appliedConstraints = 0;
  bool _appliedContinuous = false;
  bool _appliedSimulated = true;
  // Pose written by the last sync, to tell a transform moved by code from one we wrote.
  Vector2 _syncedPosition;
  float _syncedRotation = 0.0f;
  float _syncedZ = 0.0f;
  Vector2 _frozenPosition;
  bool _hasMoveTarget = false;
  Vector2 _moveTarget;
  size_t _worldIndex = ~size_t{0};
};

}  // namespace engine
