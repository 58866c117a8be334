/*
 * Describes the physics components to the type registry: which fields and methods each has, and
 * under what names. Each Register function fills the builder for its own type, and
 * RegisterPhysicsComponents announces the types themselves. The names are strings separate from
 * the C++ members, so renaming a member does not change its registered name.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void Rigidbody2D::Register(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("linearDrag", &Rigidbody2D::linearDrag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("constraints", &Rigidbody2D::constraints)
      .Field("continuousCollision", &Rigidbody2D::continuousCollision)
      .Field("simulated", &Rigidbody2D::simulated);
  t.Method("WakeUp", &Rigidbody2D::WakeUp).Method("Sleep", &Rigidbody2D::Sleep);
}

// Lists the fields that the collider kinds share; each kind takes them over through
// Base<Collider2D>(). The _applied copies are left out, being internal records of the last build.
void Collider2D::Register(TypeBuilder<Collider2D>& t) {
  t.Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset)
      .Field("density", &Collider2D::density)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness);
}

void BoxCollider2D::Register(TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>()
      .Field("size", &BoxCollider2D::size)
      .Field("angle", &BoxCollider2D::angle)
      .Field("edgeRadius", &BoxCollider2D::edgeRadius);
}

void CircleCollider2D::Register(TypeBuilder<CircleCollider2D>& t) {
  t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

void PolygonCollider2D::Register(TypeBuilder<PolygonCollider2D>& t) {
  t.Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

void EdgeCollider2D::Register(TypeBuilder<EdgeCollider2D>& t) {
  t.Base<Collider2D>().Field("points", &EdgeCollider2D::points);
}

void RegisterPhysicsComponents() {
  // The enum comes ahead of Rigidbody2D, which has a field of that kind.
  RegisterEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                    {"Kinematic", RigidbodyType2D::Kinematic},
                                                    {"Static", RigidbodyType2D::Static}});
  RegisterType<Rigidbody2D>("Rigidbody2D");
  // Collider2D is abstract, but it is registered too, ahead of the kinds that name it as their
  // base.
  RegisterType<Collider2D>("Collider2D");
  RegisterType<BoxCollider2D>("BoxCollider2D");
  RegisterType<CircleCollider2D>("CircleCollider2D");
  RegisterType<PolygonCollider2D>("PolygonCollider2D");
  RegisterType<EdgeCollider2D>("EdgeCollider2D");
}

}  // namespace engine
