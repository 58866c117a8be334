/*
 * Caches clips by name, shares a fixed set of mixer channels among the registered sources and
 * advances their clocks from an end-of-frame hook. That hook also makes the first attempt to open
 * the device, then hands channels to sources that are already playing. While _silent is set
 * TakeChannel gives out nothing, so sources run on their clocks alone. Cached clips live as long
 * as the system, which is why sources may hold plain pointers to them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include <SDL2/SDL.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentLibrary.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : _engine(engine) {
  _channelOwner.assign(kChannels, nullptr);
  // Sources advance after the frame's game code, so a sound started this frame starts counting
  // from the next. The device opens here, after the frame was presented.
  _hook = engine.AddHook(FramePhase::EndOfFrame, [this](Engine& e) {
    Advance(e.GetTime().UnscaledDeltaTime());
    // _deviceTried limits this to one attempt, successful or not. Forced silence leaves the device
    // untouched until SetSilent(false).
    if (!_deviceTried && !_forcedSilent) {
      OpenDevice(false);
      _silent = !_mixerOpen || _dummyDriver;
      StartPlayingSources();
    }
  });
}

AudioSystem::~AudioSystem() {
  // The hook captures this, so it has to go before any member does. Sources may outlive the
  // system, so their clip pointers are cleared before the clips are freed.
  _engine.RemoveHook(_hook);
  for (AudioSource* s : _sources) s->_clip = nullptr;
  _clips.clear();  // frees the chunks before the mixer closes
  if (_mixerOpen) {
    Mixer()->CloseAudio();
    Mixer()->Quit();
  }
  if (_audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Can be called again: _audioInit and _mixerOpen skip the steps already done. A first call with
// false stops at the dummy driver, and a later one with true goes on from there to open the mixer.
void AudioSystem::OpenDevice(bool mixerOnDummy) {
  _deviceTried = true;
  if (!_audioInit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are silent");
      return;
    }
    _audioInit = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    _dummyDriver = driver && std::string(driver) == "dummy";
  }
  if (_mixerOpen || (_dummyDriver && !mixerOnDummy)) return;
  const MixerApi* mixer = Mixer();
  if (!mixer) return;  // logged
  mixer->Init(MIX_INIT_OGG);
  // Zero means success. The buffer of 1024 sample frames at 44100 Hz is about 23 ms of sound.
  if (mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    _mixerOpen = true;
    mixer->AllocateChannels(kChannels);
  } else {
    Log::Warning(std::string("Audio: no mixer (") + Mix_GetError() + "); sounds are silent");
  }
}

void AudioSystem::SetSilent(bool silent) {
  _forcedSilent = silent;
  if (!silent) OpenDevice(true);
  // Asking for sound is not enough: without an open mixer the system stays silent.
  _silent = silent || !_mixerOpen;
  if (!_silent) StartPlayingSources();
}

void AudioSystem::StartPlayingSources() {
  if (_silent) return;
  // Walks a copy, so a change to _sources on the way cannot invalidate the loop. Sources that
  // already hold a channel are left alone, as starting them again would restart their sound.
  for (AudioSource* s : std::vector<AudioSource*>(_sources))
    if (s->_playing && s->_channel < 0) s->StartChannel(*this);
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* a = engine.GetSubsystem<AudioSystem>()) return *a;
  return engine.AddSubsystem<AudioSystem>(engine);
}

// Looks in the cache, then among the remembered failures, and only then on disk. The returned
// pointer belongs to the cache.
const AudioClip* AudioSystem::Load(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = _clips.find(name); it != _clips.end()) return it->second.get();
  if (std::find(_failed.begin(), _failed.end(), name) != _failed.end()) return nullptr;
  const std::filesystem::path root = ContentLibrary::DefaultRoot();
  std::filesystem::path path;
  std::error_code ec;
  // An .ogg wins over a .wav of the same name. The empty extension comes last and lets a name
  // carry its own, such as "sounds/click.wav". Passing ec keeps a file system error from throwing;
  // it counts as not found.
  for (const char* ext : {".ogg", ".wav", ""}) {
    std::filesystem::path p = root / (name + ext);
    if (std::filesystem::is_regular_file(p, ec)) {
      path = p;
      break;
    }
  }
  if (path.empty()) {
    Log::Error("Audio: " + (root / name).string() + ".ogg: no such sound file (expected .ogg or .wav)");
    _failed.push_back(name);
    return nullptr;
  }
  double length = AudioClip::ReadLength(path.string());
  Mix_Chunk* chunk = nullptr;
  // A silent mixer never plays a chunk (no channel is handed out), so decoding one would only
  // cost start-up time: the music alone is megabytes of samples. The length comes from the header.
  const bool decode = _mixerOpen && !_silent;
  if (decode) {
    chunk = Mixer()->LoadWAV(path.string().c_str());
    if (chunk) {
      int freq = 0, channels = 0;
      Uint16 format = 0;
      Mixer()->QuerySpec(&freq, &format, &channels);
      const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
      // Decoded samples are in the device's format, so their size gives the length: at 44100 Hz,
      // stereo, 2 bytes a sample, 88200 bytes / 176400 = 0.5 s. This replaces the length read from
      // the header.
      if (freq > 0 && channels > 0 && bytes > 0) length = double(chunk->alen) / (freq * channels * bytes);
    }
  }
  // A null chunk is an error only if decoding was attempted. The chunk is freed by hand here
  // because no AudioClip owns it yet.
  if (length < 0.0 || (decode && !chunk)) {
    Log::Error("Audio: " + path.string() + ": cannot be decoded (expected Ogg Vorbis or WAV)");
    if (chunk) Mixer()->FreeChunk(chunk);
    _failed.push_back(name);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>(name, path.string(), length, chunk);
  const AudioClip* raw = clip.get();
  _clips.emplace(name, std::move(clip));
  return raw;
}

Mix_Chunk* AudioSystem::ChunkOf(const AudioClip& clip) {
  if (clip.Chunk() || !_mixerOpen) return clip.Chunk();
  auto it = _clips.find(clip.Name());
  // The samples are stored through the cache's own non-const pointer, so the clip must be the very
  // object cached under that name.
  if (it == _clips.end() || it->second.get() != &clip) return nullptr;
  Mix_Chunk* chunk = Mixer()->LoadWAV(clip.Path().c_str());
  if (!chunk) {
    Log::Error("Audio: " + clip.Path() + ": cannot be decoded (expected Ogg Vorbis or WAV)");
    return nullptr;
  }
  it->second->_chunk = chunk;
  return chunk;
}

void AudioSystem::Register(AudioSource& s) {
  _sources.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
  std::erase(_sources, &s);
  // Clears the table too, or it would keep a pointer to a destroyed source.
  for (auto& owner : _channelOwner)
    if (owner == &s) owner = nullptr;
}

int AudioSystem::TakeChannel(AudioSource& s) {
  if (_silent) return -1;
  // A source that already owns a channel gets it back, so it never holds two.
  for (int i = 0; i < kChannels; ++i) {
    if (_channelOwner[static_cast<size_t>(i)] == &s) return i;
  }
  for (int i = 0; i < kChannels; ++i) {
    auto& owner = _channelOwner[static_cast<size_t>(i)];
    // A channel is free without an owner or once its sound has ended. The mixer counts a paused
    // channel as playing, so a paused source keeps its place.
    if (!owner || !Mixer()->Playing(i)) {
      if (owner && owner != &s) Mixer()->HaltChannel(i);
      owner = &s;
      return i;
    }
  }
  Log::Warning("Audio: all " + std::to_string(kChannels) + " channels busy; \"" + s.clip + "\" not heard");
  return -1;
}

void AudioSystem::ReleaseChannel(int channel, const AudioSource& s) {
  if (channel < 0 || channel >= kChannels) return;
  auto& owner = _channelOwner[static_cast<size_t>(channel)];
  // TakeChannel may have given a finished channel to another source while the old one still
  // remembers its number. Without this check the old source would cut off the new owner's sound.
  if (owner != &s) return;
  if (!_silent) Mixer()->HaltChannel(channel);
  owner = nullptr;
}

void AudioSystem::Advance(double dt) {
  const uint64_t frame = _engine.GetTime().FrameCount();
  for (AudioSource* s : std::vector<AudioSource*>(_sources))
    if (s->_startedFrame != frame) s->Advance(dt);
}

}  // namespace engine
