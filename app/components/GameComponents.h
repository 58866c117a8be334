#pragma once
// Registers every component type the game's content files may name, from the engine up to the
// reward layer. The game, the content check and whole-scene tests call this once before loading
// a scene; calling it again is harmless.

namespace app {

void RegisterGameComponents();

}  // namespace app
