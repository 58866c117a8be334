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

namespace game {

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

}  // namespace game
