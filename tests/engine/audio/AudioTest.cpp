#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"

namespace engine {
namespace {

TEST(Audio, ClipLengthsComeFromTheFilesEvenWithoutAMixer) {
  struct Case {
    const char* name;
    double seconds;
  };
  for (Case c : {Case{"click", 0.035}, Case{"coin", 0.42}, Case{"success", 0.76}, Case{"wrong", 0.46},
                 Case{"fireworks", 1.65}, Case{"music", 16.0}}) {
    const std::string path = std::string(TP_SOURCE_DIR) + "/content/sounds/" + c.name + ".ogg";
    EXPECT_NEAR(AudioClip::ReadLength(path), c.seconds, 0.002) << c.name;
    TestDriver d;
    const AudioClip* clip = AudioSystem::Of(d.engine).Load(std::string("sounds/") + c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->Length(), c.seconds, 0.002) << c.name;
    EXPECT_EQ(AudioSystem::Of(d.engine).Load(std::string("sounds/") + c.name), clip);  // cached
  }
  EXPECT_LT(AudioClip::ReadLength(TP_SOURCE_DIR "/content/sounds/generate.sh"), 0.0);
  EXPECT_LT(AudioClip::ReadLength(TP_SOURCE_DIR "/content/sounds/missing.ogg"), 0.0);
}

TEST(Audio, WavLengthFromItsHeader) {
  // 0.5 s of 16-bit mono silence at 22 050 Hz, with an extra chunk before the data.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tp-audio-test.wav";
  {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 22050, samples = rate / 2, data = samples * 2;
    out.write("RIFF", 4);
    u32(4 + 8 + 16 + 8 + 4 + 8 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("LIST", 4);
    u32(4);
    out.write("INFO", 4);
    out.write("data", 4);
    u32(data);
    std::vector<char> zeros(data, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  EXPECT_NEAR(AudioClip::ReadLength(path.string()), 0.5, 1e-9);
  std::filesystem::remove(path);
}

TEST(Audio, SilentDriverKeepsIsPlayingExactInSteppedTime) {
  TestDriver d(0.02);
  auto& audio = AudioSystem::Of(d.engine);
  audio.SetSilent(true);  // whatever device this machine has
  auto* src = d.engine.CreateGameObject("Sfx")->AddComponent<AudioSource>();
  src->clip = "sounds/coin";  // 0.42 s = 21 frames
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  d.StepFrames(20);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->Time(), 0.40, 1e-6);
  d.StepFrames(2);
  EXPECT_FALSE(src->IsPlaying());

  // Paused time does not count; a loop never ends on its own.
  src->loop = true;
  src->Play();
  d.StepFrames(10);
  src->Pause();
  d.StepFrames(100);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(src->IsPaused());
  EXPECT_NEAR(src->Time(), 0.2, 1e-6);
  src->UnPause();
  d.StepFrames(100);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_LT(src->Time(), 0.42);
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());

  // Music keeps playing while the game's time scale is 0 (an ad on screen).
  d.engine.GetTime().SetTimeScale(0.0f);
  src->loop = false;
  src->Play();
  d.StepFrames(15);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->Time(), 0.3, 1e-6);
  // Deactivating the object silences it.
  src->GetGameObject().SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
}

// SDL's silent driver: the same on every machine, sound card or not.
struct DummyAudioDriver {
  DummyAudioDriver() { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
  ~DummyAudioDriver() { SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr); }
};

TEST(Audio, ClipLoadedWhileSilentIsDecodedWhenSoundIsSwitchedOn) {
  DummyAudioDriver dummy;
  TestDriver d(0.02);
  auto& audio = AudioSystem::Of(d.engine);
  audio.SetSilent(true);
  auto* src = d.engine.CreateGameObject("Sfx")->AddComponent<AudioSource>();
  src->clip = "sounds/coin";
  src->Play();
  const AudioClip* clip = audio.Load("sounds/coin");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Chunk(), nullptr);  // nothing decoded for a mixer that plays nothing
  audio.SetSilent(false);             // opens the mixer, even on the dummy driver
  if (!audio.MixerOpen()) GTEST_SKIP() << "no mixer on this machine";
  src->Play();
  ASSERT_NE(clip->Chunk(), nullptr);
  EXPECT_TRUE(src->IsPlaying());
  src->Stop();
}

TEST(Audio, TheDeviceOpensAfterTheFirstFrameAndEarlySoundsJoinIn) {
  DummyAudioDriver dummy;
  // Each test runs in a process of its own, so the mixer is not open yet unless this test opens it.
  const bool mixerBefore = MixerLoaded();
  TestDriver d(0.02);
  auto& audio = AudioSystem::Of(d.engine);
  auto* music = d.engine.CreateGameObject("Music")->AddComponent<AudioSource>();
  music->clip = "sounds/music";
  music->loop = true;
  music->Play();
  EXPECT_FALSE(audio.DeviceTried());
  EXPECT_TRUE(music->IsPlaying());
  d.StepFrame();
  EXPECT_TRUE(audio.DeviceTried());
  EXPECT_TRUE(audio.Silent());
  EXPECT_TRUE(music->IsPlaying());
  // The dummy driver plays nothing, so the mixer stays closed...
  EXPECT_FALSE(audio.MixerOpen());
  if (!mixerBefore) EXPECT_FALSE(MixerLoaded());
  // ...until sound is switched on: then the music that is already playing is heard.
  audio.SetSilent(false);
  if (!audio.MixerOpen()) GTEST_SKIP() << "no mixer on this machine";
  EXPECT_FALSE(audio.Silent());
  ASSERT_NE(music->Clip(), nullptr);
  EXPECT_NE(music->Clip()->Chunk(), nullptr);
  d.StepFrames(3);
  EXPECT_TRUE(music->IsPlaying());
}

TEST(Audio, SoundStartedDuringAFrameCountsFromTheNext) {
  TestDriver d(0.02);
  AudioSystem::Of(d.engine).SetSilent(true);
  auto* go = d.engine.CreateGameObject("Sfx");
  auto* src = go->AddComponent<AudioSource>();
  src->clip = "sounds/click";  // 0.035 s: two frames
  d.engine.Timers().After(0.0, [src] { src->Play(); });
  d.StepFrame();
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->Time(), 0.0);
  d.StepFrame();
  EXPECT_TRUE(src->IsPlaying());
  d.StepFrame();
  EXPECT_FALSE(src->IsPlaying());
}

TEST(Audio, MissingSoundIsOneErrorAndSilence) {
  TestDriver d;
  LogCapture log;
  auto* src = d.engine.CreateGameObject("Sfx")->AddComponent<AudioSource>();
  src->clip = "sounds/nope";
  src->Play();
  src->Play();
  d.StepFrame();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(log.Count("sounds/nope.ogg: no such sound file"), 1u);
}

}  // namespace
}  // namespace engine
