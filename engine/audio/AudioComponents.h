#pragma once
// Registers AudioSource with the component registry; the app calls it once.

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
