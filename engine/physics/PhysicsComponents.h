#pragma once
// Registers Rigidbody2D, the colliders and their enums with the component registry. The app
// (and tests that load files) call it once; again is harmless.

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
