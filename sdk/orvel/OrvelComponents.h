#pragma once
// Registers the SDK's components with the scene registry, so scene files can hold them:
// "Orvel", "MainThreadRoutineDispatcher", "FenwaReceiver" and "RdmSdkAdvertisement".
// Call once at start-up, after RegisterSceneComponents(); calling again is harmless.

namespace OrvelNS {

void RegisterOrvelComponents();

}  // namespace OrvelNS
