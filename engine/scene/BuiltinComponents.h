#pragma once
// The component types of this folder. The app calls this once at start-up, with every other
// library's RegisterXxxComponents(); calling it again does nothing.

namespace engine {

void RegisterSceneComponents();

}  // namespace engine
