#pragma once
// Background music and sound effects, and the mute switch. Each child of the manager's object
// carries one AudioSource; clip number i is child i, clip 0 is the background music. The
// switch is kept in the preference store under MUTE (1 muted, 0 or missing not muted).
//
// The first AudioManager created becomes the instance and survives scene loads; a later one
// destroys its own object, so a scene that carries its own copy leaves the running one in
// place.

#include <string>
#include <vector>

#include "engine/core/Handle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/shell/PersistentSingleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine {
template <class T>
class RecordBuilder;
}

namespace game {

// soundEffectPlay's arguments as one value, so that a scene event can carry them:
//   { "target": ..., "type": "AudioManager", "method": "soundEffectPlay",
//     "arg": { "which": 2, "vol": 1, "open": true } }
struct SoundEffect {
  int which = 0;
  int vol = 1;
  bool open = true;
  static void Register(engine::RecordBuilder<SoundEffect>& r);
};

class AudioManager : public PersistentSingleton<AudioManager> {
 public:
  static constexpr const char* MUTE = "MUTE";

  std::vector<engine::Handle<engine::AudioSource>> audioSourceList;
  // Tapping the sound-on button mutes, tapping the sound-off button unmutes; one is shown.
  engine::Handle<engine::GameObject> soundOnBtn;
  engine::Handle<engine::GameObject> soundOfBtn;

  bool isMute() const;

  void playClip(int which);
  void stopClip(int which);
  void pauseClip(int which);
  void soundEffectPlay(int which, int vol, bool open);
  void soundEffectPlay(const SoundEffect& e) { soundEffectPlay(e.which, e.vol, e.open); }
  void onSoundOnBtnClk();
  void onSoundOfBtnClk();
  void setAudio(bool isMute);

  std::string TypeName() const override { return "AudioManager"; }
  static void Register(engine::TypeBuilder<AudioManager>& t);

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void FillClipList();
  void StoreMute(int value);
  // Null (and the error logged) for a number outside the list.
  engine::AudioSource* ClipOrLog(int which);
};

// Lets level files, which cannot point at the persistent AudioManager, play its clips: each
// operation goes to the running manager, and does nothing when there is none.
class AudioRelay : public engine::Component {
 public:
  void playClip(int which);
  void stopClip(int which);
  void pauseClip(int which);
  void soundEffectPlay(const SoundEffect& e);

  std::string TypeName() const override { return "AudioRelay"; }
  static void Register(engine::TypeBuilder<AudioRelay>& t);

 private:
  AudioManager* Manager() const;
};

}  // namespace game
