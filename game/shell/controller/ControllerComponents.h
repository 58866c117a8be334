#pragma once
// Registers the game-screen components (controller, loading panel, rating prompt, key store,
// small shell components) for scene files. Also registers the ad service component of the
// ads SDK under "RdmSdkAdvertisement" when nothing else has, so the game scene can carry it.

namespace game {

void RegisterControllerComponents();

}  // namespace game
