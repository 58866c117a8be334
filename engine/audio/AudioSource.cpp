/*
 * Playback here is a clock that runs with or without sound: Play sets the position to zero,
 * Advance moves it on and ends or wraps it at the clip's length, and a mixer channel is an extra
 * that may be absent. A source can therefore be playing with _channel at -1. AudioSystem drives
 * Advance, and calls StartChannel for sources that began before the device was open.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Engine.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

void AudioSource::Awake() {
  AudioSystem::Of(GetEngine()).Register(*this);
  _registered = true;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !_playing) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  if (_registered) {
    // GetSubsystem rather than Of, because Of would create a new audio system during teardown.
    if (auto* a = GetEngine().GetSubsystem<AudioSystem>()) a->Unregister(*this);
    _registered = false;
  }
}

const AudioClip* AudioSource::Clip() {
  // The name is remembered even when the load fails, so a null result stays until clip changes.
  if (clip != _loadedName) {
    _loadedName = clip;
    _clip = AudioSystem::Of(GetEngine()).Load(clip);
  }
  return _clip;
}

void AudioSource::Play() {
  auto& audio = AudioSystem::Of(GetEngine());
  const AudioClip* c = Clip();
  // Comes before the null check, so playing a missing clip still ends the old sound.
  Stop();
  if (!c) return;
  _playing = true;
  _paused = false;
  _position = 0.0;
  // AudioSystem::Advance skips a source during the frame stored here.
  _startedFrame = GetEngine().GetTime().FrameCount();
  StartChannel(audio);
}

void AudioSource::StartChannel(AudioSystem& audio) {
  _channel = audio.TakeChannel(*this);
  Mix_Chunk* chunk = _channel >= 0 && _clip ? audio.ChunkOf(*_clip) : nullptr;
  if (!chunk) return;
  Mixer()->PlayChannel(_channel, chunk, loop ? -1 : 0);
  // A source paused while it had no channel must join in paused.
  if (_paused) Mixer()->Pause(_channel);
  ApplyVolume();
}

void AudioSource::Stop() {
  if (_channel >= 0)
    if (auto* a = GetEngine().GetSubsystem<AudioSystem>()) a->ReleaseChannel(_channel, *this);
  _channel = -1;
  _playing = false;
  _paused = false;
  _position = 0.0;
}

void AudioSource::Pause() {
  if (!_playing || _paused) return;
  _paused = true;
  if (_channel >= 0) Mixer()->Pause(_channel);
}

void AudioSource::UnPause() {
  if (!_playing || !_paused) return;
  _paused = false;
  if (_channel >= 0) Mixer()->Resume(_channel);
}

bool AudioSource::IsPlaying() const {
  return _playing && !_paused;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (_channel < 0) return;
  // Volume 0.3 gives 0.3 * 128 = 38.4, sent to the mixer as 38.
  const float v = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Mixer()->Volume(_channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSource::Advance(double dt) {
  if (!_playing || _paused || !_clip) return;
  _position += dt;
  const double length = _clip->Length();
  if (_position < length) return;
  // With length 2.0, position 1.9 and a step of 0.3, the loop goes on at 0.2. A clip of zero
  // length ends even when looping, since fmod by zero gives no number.
  if (loop && length > 0.0) {
    _position = std::fmod(_position, length);
    return;
  }
  _playing = false;
  _position = 0.0;
  if (_channel >= 0)
    if (auto* a = GetEngine().GetSubsystem<AudioSystem>()) a->ReleaseChannel(_channel, *this);
  _channel = -1;
}

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute);
  t.Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("SetVolume", &AudioSource::SetVolume);
}

void RegisterAudioComponents() {
  RegisterType<AudioSource>("AudioSource");
}

}  // namespace engine
