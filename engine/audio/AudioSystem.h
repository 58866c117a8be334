#pragma once
// Sound output for one Engine: SDL_mixer when a real audio device is there, otherwise a silent
// driver (SDL_AUDIODRIVER=dummy, or no mixer at all) that plays nothing but keeps every
// source's is-playing state exact in stepped time, from the clip's length. Created on first
// use; clips are cached by name. Playback time is real time (a paused game keeps its music).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/audio/AudioClip.h"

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
  // Tests and tools may force the silent driver (before any source plays).
  void SetSilent(bool silent) { _silent = silent || !_mixerOpen; }
  bool MixerOpen() const { return _mixerOpen; }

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

  Engine& _engine;
  HookId _hook;
  bool _mixerOpen = false;
  bool _silent = true;
  std::map<std::string, std::unique_ptr<AudioClip>> _clips;
  std::vector<std::string> _failed;
  std::vector<AudioSource*> _sources;
  std::vector<const AudioSource*> _channelOwner;
};

}  // namespace engine
