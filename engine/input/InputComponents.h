#pragma once
// Registers the gesture components, the gesture record and their enums with the component
// registry. The app (and tests that load files) call it once; again is harmless.

namespace engine {

void RegisterInputComponents();

}  // namespace engine
