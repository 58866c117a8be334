#pragma once
// Sound output for one Engine: SDL_mixer when a real audio device is there, otherwise a silent
// driver (SDL_AUDIODRIVER=dummy, or no mixer at all) that plays nothing but keeps every
// source's is-playing state exact in stepped time, from the clip's length. Created on first
// use; clips are cached by name. Playback time is real time (a paused game keeps its music).
//
// The device is opened at the end of the first frame after creation, once that frame has been
// presented, not when the first source appears: probing the sound servers and opening the mixer
// take longer than the rest of the first frame. Sources that started before are silent until
// then and join in at that point. The dummy driver never loads the mixer unless sound is switched
// on with SetSilent(false).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioSystem : public Subsystem {
 public:
  static constexpr int kChannels = 32;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  static AudioSystem& Of(Engine& engine);

  // Silent: nothing reaches a device; timing comes from the engine's stepped clock.
  bool Silent() const { return _silent; }
  // Tests and tools may force the silent driver (before any source plays); switching sound on
  // opens the device (and the mixer, even on the dummy driver) at once.
  void SetSilent(bool silent);
  bool MixerOpen() const { return _mixerOpen; }
  // Whether the device has been opened (or tried).
  bool DeviceTried() const { return _deviceTried; }

  // "sounds/click": content/sounds/click.ogg (or .wav). Null (one error line) when missing or
  // unreadable; the failure is remembered, so the error is not repeated.
  const AudioClip* Load(const std::string& name);
  // The clip's samples, decoded on first use when it was loaded while the mixer was silent;
  // null without a mixer or when the file cannot be decoded (logged once per attempt).
  Mix_Chunk* ChunkOf(const AudioClip& clip);

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  int TakeChannel(AudioSource& source);
  void ReleaseChannel(int channel, const AudioSource& source);
  void Advance(double dt);
  // SDL's audio, then the mixer unless the driver is the dummy one and `mixerOnDummy` is false.
  void OpenDevice(bool mixerOnDummy);
  // Gives every playing source without a channel its channel and starts it there.
  void StartPlayingSources();

  Engine& _engine;
  HookId _hook;
  bool _deviceTried = false;
  bool _audioInit = false;
  bool _dummyDriver = false;
  bool _forcedSilent = false;
  bool _mixerOpen = false;
  bool _silent = true;
  std::map<std::string, std::unique_ptr<AudioClip>> _clips;
  std::vector<std::string> _failed;
  std::vector<AudioSource*> _sources;
  std::vector<const AudioSource*> _channelOwner;
};

}  // namespace engine
