#pragma once
// Registers AudioManager, AudioRelay and VibratorManager with the component registry. The app and the
// content check call it once at start-up; again is harmless.

namespace game {

void RegisterServicesComponents();

}  // namespace game
