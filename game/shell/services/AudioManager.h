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

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AudioManager : public engine::Component {
 public:
  static constexpr const char* MUTE = "MUTE";

  std::vector<engine::Handle<engine::AudioSource>> audioSourceList;
  // Tapping the sound-on button mutes, tapping the sound-off button unmutes; one is shown.
  engine::Handle<engine::GameObject> soundOnBtn;
  engine::Handle<engine::GameObject> soundOfBtn;

  bool isMute() const;

  // The running instance: the first one created, else one found in the scene, else a new one
  // on a fresh object.
  static AudioManager* Instance(engine::Engine& engine);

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
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FillClipList();
  void StoreMute(int value);
  // Null (and the error logged) for a number outside the list.
  engine::AudioSource* ClipOrLog(int which);

  static engine::Handle<AudioManager> _instance;
  bool _enabled = false;
};

}  // namespace game
