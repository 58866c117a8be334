#pragma once
// Plays one clip at a time: clip (a content name such as "sounds/click"), volume (0..1), loop,
// playOnAwake. Stopping, pausing and the object going inactive silence it; destroying it
// frees its channel.

#include <string>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;
template <class T>
class TypeBuilder;

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const { return _paused; }
  // Seconds into the clip.
  double Time() const { return _position; }
  // The loaded clip, or null.
  const AudioClip* Clip();
  // Applies a changed volume or mute to a sound that is playing.
  void SetVolume(float v);

  std::string TypeName() const override { return "AudioSource"; }
  static void Register(TypeBuilder<AudioSource>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  void Advance(double dt);
  // Takes a channel and starts the clip on it (nothing while the audio is silent).
  void StartChannel(AudioSystem& audio);
  void ApplyVolume();

  const AudioClip* _clip = nullptr;
  std::string _loadedName;
  int _channel = -1;
  bool _playing = false;
  bool _paused = false;
  double _position = 0.0;
  uint64_t _startedFrame = 0;
  bool _registered = false;
};

}  // namespace engine
