#pragma once
// Registers the game-screen components (controller, loading panel, rating prompt, key store,
// small shell components) for scene files, with the panel, shell and ads-SDK types the game
// scene also holds.

namespace game {

void RegisterControllerComponents();

// Only the loading panel, its panel base types and the text resolver of its keyed label: what
// the loading screen shown before the game scene needs. RegisterControllerComponents includes it.
void RegisterLoadingComponents();

}  // namespace game
