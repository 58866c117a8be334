#pragma once
// Registers the scene props and effects of the pin-and-water playfields (characters,
// particles, coins, slanted pins, lights, shakes, scene utilities) and what their fields need
// (physics, effects, UI and services types). The app and the content check call it once; again
// is harmless.

namespace game {

void RegisterPropsComponents();

}  // namespace game
