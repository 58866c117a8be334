#pragma once
// Registers the game-screen components (controller, loading panel, rating prompt, key store,
// small shell components) for scene files, with the panel, shell and ads-SDK types the game
// scene also holds.

namespace game {

void RegisterControllerComponents();

}  // namespace game
