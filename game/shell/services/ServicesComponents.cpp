/*
 * Registers the audio and vibration components under the names that scene data uses, together with
 * the SoundEffect record that carries the arguments of a soundEffectPlay event.
 */
#include "game/shell/services/ServicesComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/services/AudioManager.h"
#include "game/shell/services/VibratorManager.h"

namespace game {

void RegisterServicesComponents() {
  engine::RegisterAudioComponents();
  engine::RegisterRecord<SoundEffect>("SoundEffect");
  engine::RegisterType<AudioManager>("AudioManager");
  engine::RegisterType<AudioRelay>("AudioRelay");
  engine::RegisterType<VibratorManager>("VibratorManager");
}

}  // namespace game
