#pragma once
// Registers the click and drag components (and what their fields need: the gesture record,
// the UI and services types) with the component registry. The app and the content check call
// it once at start-up; again is harmless.

namespace game {

void RegisterToolkitComponents();

}  // namespace game
