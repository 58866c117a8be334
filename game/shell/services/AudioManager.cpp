/*
 * Plays, stops and pauses numbered clips through a list of audio sources gathered from the
 * object's children, and keeps a mute flag in the preference store that is read afresh at each
 * check. OnEnable only sets which sound button shows; Start fills the list and then starts clip 0
 * if the flag allows it. The button handlers change the flag, the buttons and clip 0 together. The
 * relay holds no manager of its own: it looks up the running one for each call and forwards to it.
 */
#include "game/shell/services/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

namespace {
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

bool AudioManager::isMute() const { return engine::Prefs::Shared().GetInt(MUTE, 0) == 1; }

void AudioManager::OnEnable() {
  const bool muted = isMute();
  Show(soundOfBtn, muted);
  Show(soundOnBtn, !muted);
}

void AudioManager::Start() {
  if (!_enabled) return;  // a second copy on its way out
  // The list has to be filled before playClip(0), which returns at once while the list is empty.
  FillClipList();
  if (!isMute()) playClip(0);
}

// Stops at the first child without a source instead of skipping it, so that list index and child
// index stay equal. With sources on children 0, 1 and 3 but not on 2, the list ends up holding 0
// and 1, and clip 3 cannot be played.
void AudioManager::FillClipList() {
  // The list is also a registered field that scene data can fill; entries left in it would shift
  // the clip numbers.
  audioSourceList.clear();
  const engine::Transform& t = GetTransform();
  for (size_t i = 0; i < t.ChildCount(); ++i) {
    auto* source = t.GetChild(i)->GetGameObject().GetComponent<engine::AudioSource>();
    if (!source) {
      engine::Log::Error("没有AudioSource组件");
      return;
    }
    audioSourceList.emplace_back(source);
  }
}

// A number out of range is ignored silently here, while stopClip, pauseClip and soundEffectPlay
// log it through ClipOrLog.
void AudioManager::playClip(int which) {
  // Besides the child count, the list may be shorter when a child lacks its source.
  if (which < 0 || which >= static_cast<int>(GetTransform().ChildCount()) ||
      which >= static_cast<int>(audioSourceList.size()))
    return;
  if (isMute()) {
    engine::Log::Info("静音");
    return;
  }
  if (engine::AudioSource* s = audioSourceList[static_cast<size_t>(which)].Get()) s->Play();
}

engine::AudioSource* AudioManager::ClipOrLog(int which) {
  if (which < 0 || which >= static_cast<int>(audioSourceList.size())) {
    engine::Log::Error("找不到这个声音");
    return nullptr;
  }
  // Still null, with nothing logged, when the number is valid but the source behind the handle is
  // gone; callers must check the result.
  return audioSourceList[static_cast<size_t>(which)].Get();
}

void AudioManager::stopClip(int which) {
  if (engine::AudioSource* s = ClipOrLog(which)) s->Stop();
}

void AudioManager::pauseClip(int which) {
  if (engine::AudioSource* s = ClipOrLog(which)) s->Pause();
}

void AudioManager::soundEffectPlay(int which, int vol, bool open) {
  engine::AudioSource* s = ClipOrLog(which);
  if (!s || isMute()) return;
  if (open) {
    s->SetVolume(static_cast<float>(vol));
    // Set before Play so that the effect repeats until a call with open false stops it. That call
    // clears loop again, so a later playClip of the same source does not inherit the repeat.
    s->loop = true;
    s->Play();
  } else {
    s->Stop();
    s->loop = false;
  }
}

void AudioManager::StoreMute(int value) {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(MUTE, value);
  // Saved at once, so the choice does not depend on a later save elsewhere.
  prefs.Save();
}

void AudioManager::onSoundOnBtnClk() {
  Show(soundOnBtn, false);
  Show(soundOfBtn, true);
  StoreMute(1);
  stopClip(0);
}

void AudioManager::onSoundOfBtnClk() {
  Show(soundOnBtn, true);
  Show(soundOfBtn, false);
  // The flag must be cleared before playClip, which reads it from the store and refuses to play
  // while it is 1.
  StoreMute(0);
  playClip(0);
}

// Muting pauses the whole list, whereas the button handler stops clip 0 alone. Unmuting only
// stores the flag and starts nothing, and the two buttons keep their state until the next
// OnEnable.
void AudioManager::setAudio(bool mute) {
  if (!mute) {
    StoreMute(0);
    return;
  }
  StoreMute(1);
  for (const auto& h : audioSourceList)
    if (engine::AudioSource* s = h.Get()) s->Pause();
}

void AudioManager::Register(engine::TypeBuilder<AudioManager>& t) {
  t.Field("audioSourceList", &AudioManager::audioSourceList)
      .Field("soundOnBtn", &AudioManager::soundOnBtn)
      .Field("soundOfBtn", &AudioManager::soundOfBtn);
  // The cast on soundEffectPlay picks the overload that takes one SoundEffect; the bare name would
  // be ambiguous.
  t.Method("playClip", &AudioManager::playClip)
      .Method("stopClip", &AudioManager::stopClip)
      .Method("pauseClip", &AudioManager::pauseClip)
      .Method("onSoundOnBtnClk", &AudioManager::onSoundOnBtnClk)
      .Method("onSoundOfBtnClk", &AudioManager::onSoundOfBtnClk)
      .Method("setAudio", &AudioManager::setAudio)
      .Method("soundEffectPlay", static_cast<void (AudioManager::*)(const SoundEffect&)>(&AudioManager::soundEffectPlay));
}

void SoundEffect::Register(engine::RecordBuilder<SoundEffect>& r) {
  r.Field("which", &SoundEffect::which).Field("vol", &SoundEffect::vol).Field("open", &SoundEffect::open);
}

AudioManager* AudioRelay::Manager() const {
  AudioManager* m = GetEngine().FindObjectOfType<AudioManager>();
  if (!m) engine::Log::Warning("AudioRelay on " + GetGameObject().Name() + ": no AudioManager is running");
  return m;
}

void AudioRelay::playClip(int which) {
  if (AudioManager* m = Manager()) m->playClip(which);
}
void AudioRelay::stopClip(int which) {
  if (AudioManager* m = Manager()) m->stopClip(which);
}
void AudioRelay::pauseClip(int which) {
  if (AudioManager* m = Manager()) m->pauseClip(which);
}
void AudioRelay::soundEffectPlay(const SoundEffect& e) {
  if (AudioManager* m = Manager()) m->soundEffectPlay(e);
}

void AudioRelay::Register(engine::TypeBuilder<AudioRelay>& t) {
  t.Method("playClip", &AudioRelay::playClip)
      .Method("stopClip", &AudioRelay::stopClip)
      .Method("pauseClip", &AudioRelay::pauseClip)
      .Method("soundEffectPlay", &AudioRelay::soundEffectPlay);
}

}  // namespace game
