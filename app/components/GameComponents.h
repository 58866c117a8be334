#pragma once
// Registers every component type the game's content files may name, from the engine up to the
// reward layer. The game, the content check and whole-scene tests call this once before loading
// a scene; calling it again is harmless.

namespace app {

void RegisterGameComponents();

// The few types of the loading screen the game puts up before its scene loads (a part of the
// above, which registers them again harmlessly).
void RegisterLoadingScreenComponents();

}  // namespace app
