/*
 * Runs AudioManager inside a test engine with silent audio and a temporary preference store,
 * checking the mute switch, the clip list and the one-instance rule. Build assembles the sources
 * and buttons while the root is inactive, activates it and steps one frame; the tests then call
 * the manager and read the outcome from the sources, the two buttons, the log and the stored mute
 * value. Restart throws the engine away, so pointers taken before it are dead and Build has to run
 * again before they are used.
 */
#include "game/shell/services/AudioManager.h"

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game/shell/services/ServicesComponents.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

class AudioManagerTest : public testing::ServicesFixture {
 protected:
  // The manager as a scene would build it: children with their sources first, the manager and
  // its buttons set, then the object activated. Children named "-" carry no source.
  AudioManager* Build(const std::vector<std::string>& clips = {"sounds/music", "sounds/click", "sounds/coin"}) {
    // The root starts inactive so that the manager wakes only after the clip children and both
    // button handles are in place.
    auto* root = E().CreateGameObject("Audio", nullptr, engine::TransformKind::Plain, false);
    for (const std::string& clip : clips) {
      auto* child = E().CreateGameObject(clip, root);
      if (clip != "-") child->AddComponent<engine::AudioSource>()->clip = clip;
    }
    onBtn = E().CreateGameObject("SoundOn");
    ofBtn = E().CreateGameObject("SoundOff");
    auto* audio = root->AddComponent<AudioManager>();
    audio->soundOnBtn = engine::Handle<engine::GameObject>(onBtn);
    audio->soundOfBtn = engine::Handle<engine::GameObject>(ofBtn);
    root->SetActive(true);
    driver->StepFrame();  // Start
    return audio;
  }
  // The bounds-checked at() throws on a list that came out too short, which fails the test instead
  // of reading past the end.
  static engine::AudioSource* Clip(AudioManager* a, size_t i) { return a->audioSourceList.at(i).Get(); }

  engine::GameObject* onBtn = nullptr;
  engine::GameObject* ofBtn = nullptr;
};

TEST_F(AudioManagerTest, FreshInstallPlaysTheMusicAndShowsTheSoundOnButton) {
  AudioManager* audio = Build();
  EXPECT_FALSE(audio->isMute());
  ASSERT_EQ(audio->audioSourceList.size(), 3u);
  EXPECT_TRUE(Clip(audio, 0)->IsPlaying());
  EXPECT_FALSE(Clip(audio, 1)->IsPlaying());
  EXPECT_TRUE(onBtn->ActiveSelf());
  EXPECT_FALSE(ofBtn->ActiveSelf());
  EXPECT_EQ(AudioManager::Instance(), audio);
}

// Muting swaps the two buttons, stops the music and stores 1. While muted, playClip and
// soundEffectPlay start nothing, but stopClip still works on a clip that is already playing.
TEST_F(AudioManagerTest, MuteIsStoredAndSilencesPlayButNotStop) {
  AudioManager* audio = Build();
  audio->onSoundOnBtnClk();
  EXPECT_FALSE(onBtn->ActiveSelf());
  EXPECT_TRUE(ofBtn->ActiveSelf());
  EXPECT_FALSE(Clip(audio, 0)->IsPlaying());

  // After a restart the switch holds: no music, the sound-off button shows.
  Restart();
  // Build also refreshes onBtn and ofBtn, which pointed into the engine that Restart destroyed.
  audio = Build();
  EXPECT_EQ(prefs->GetInt(AudioManager::MUTE), 1);
  EXPECT_TRUE(audio->isMute());
  EXPECT_FALSE(Clip(audio, 0)->IsPlaying());
  EXPECT_FALSE(onBtn->ActiveSelf());
  EXPECT_TRUE(ofBtn->ActiveSelf());
  {
    engine::LogCapture log;
    audio->playClip(0);
    EXPECT_TRUE(log.Contains("静音"));
    EXPECT_FALSE(Clip(audio, 0)->IsPlaying());
  }
  // Calling Play on the source goes around the manager's mute check, which gives stopClip
  // something to stop.
  Clip(audio, 1)->Play();  // started by the scene itself
  audio->stopClip(1);
  EXPECT_FALSE(Clip(audio, 1)->IsPlaying());
  audio->soundEffectPlay(2, 1, true);
  EXPECT_FALSE(Clip(audio, 2)->IsPlaying());

  audio->onSoundOfBtnClk();
  EXPECT_TRUE(onBtn->ActiveSelf());
  EXPECT_FALSE(ofBtn->ActiveSelf());
  EXPECT_TRUE(Clip(audio, 0)->IsPlaying());
  ReopenPrefs();
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(prefs->GetInt(AudioManager::MUTE, -1), 0);
}

// The argument means "mute": true stores 1 and pauses the clips, false stores 0 but resumes
// nothing. This differs from onSoundOfBtnClk, after which the music plays again.
TEST_F(AudioManagerTest, SetAudioFalseAfterTrueLeavesTheClipsPaused) {
  AudioManager* audio = Build();
  audio->soundEffectPlay(1, 1, true);
  audio->setAudio(true);
  EXPECT_TRUE(Clip(audio, 0)->IsPaused());
  EXPECT_TRUE(Clip(audio, 1)->IsPaused());
  EXPECT_EQ(prefs->GetInt(AudioManager::MUTE), 1);
  audio->setAudio(false);
  // A few frames pass so that a resume delayed to a later update would show up as well.
  driver->StepFrames(3);
  EXPECT_EQ(prefs->GetInt(AudioManager::MUTE, -1), 0);
  EXPECT_FALSE(Clip(audio, 0)->IsPlaying());
  EXPECT_TRUE(Clip(audio, 0)->IsPaused());
  EXPECT_TRUE(Clip(audio, 1)->IsPaused());
}

// Collection ends at the "-" child, so only indices 0 and 1 are valid, and the coin source behind
// the gap is left out although it exists.
TEST_F(AudioManagerTest, ClipListStopsAtTheFirstChildWithoutASource) {
  engine::LogCapture log;
  AudioManager* audio = Build({"sounds/music", "sounds/click", "-", "sounds/coin"});
  EXPECT_TRUE(log.Contains("没有AudioSource组件"));
  ASSERT_EQ(audio->audioSourceList.size(), 2u);
  auto* coin = E().FindByName("sounds/coin")->GetComponent<engine::AudioSource>();

  // Child 3 is in the child range but not in the list: playing it is ignored, the others log.
  log.Clear();
  audio->playClip(3);
  audio->playClip(-1);
  EXPECT_FALSE(coin->IsPlaying());
  EXPECT_EQ(log.Messages().size(), 0u);
  // The indices cover below the list, the first one past its end, a child position with no list
  // entry, and one beyond both. Each of the three calls logs once, hence a count of 3 per index.
  for (int which : {-1, 2, 3, 9}) {
    log.Clear();
    audio->stopClip(which);
    audio->pauseClip(which);
    audio->soundEffectPlay(which, 1, true);
    EXPECT_EQ(log.Count("找不到这个声音"), 3u) << which;
  }
}

TEST_F(AudioManagerTest, SoundEffectLoopsWhenOpenedAndStopsWhenClosed) {
  AudioManager* audio = Build();
  engine::AudioSource* coin = Clip(audio, 2);
  // The second argument ends up as the volume, so 0 plays silently and still counts as playing;
  // the third one opens the loop.
  audio->soundEffectPlay(2, 0, true);
  EXPECT_TRUE(coin->IsPlaying());
  EXPECT_TRUE(coin->loop);
  EXPECT_FLOAT_EQ(coin->volume, 0.0f);
  driver->StepSeconds(1.0);  // longer than the clip: the loop keeps it going
  EXPECT_TRUE(coin->IsPlaying());
  audio->soundEffectPlay(2, 1, false);
  EXPECT_FALSE(coin->IsPlaying());
  EXPECT_FALSE(coin->loop);
}

TEST_F(AudioManagerTest, FirstInstanceWinsAndSurvivesSceneLoads) {
  AudioManager* first = Build();
  // This loader reports success without building anything, so whatever is still there afterwards
  // survived the load itself.
  E().SetSceneLoader([](engine::Scene&, std::string_view) { return true; });
  ASSERT_TRUE(E().LoadSceneNow("next"));
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_TRUE(Clip(first, 0)->IsPlaying());

  auto* second = E().CreateGameObject("Audio2");
  second->AddComponent<AudioManager>();
  // The handle is taken before the frame because the duplicate's object is destroyed during it; a
  // raw pointer could not be asked whether it is still alive.
  engine::Handle<engine::GameObject> secondHandle(second);
  driver->StepFrame();
  EXPECT_FALSE(secondHandle.IsAlive());
  EXPECT_EQ(AudioManager::Instance(), first);
}

TEST_F(AudioManagerTest, SceneFilesBindTheButtonsAndLevelsPlayThroughTheRelay) {
  RegisterServicesComponents();
  RegisterServicesComponents();  // harmless twice
  engine::RegisterUiComponents();
  auto& content = E().AddSubsystem<engine::ContentLibrary>(E(), TP_SOURCE_DIR "/tests/game/services/fixtures");
  ASSERT_TRUE(content.LoadScene("scenes/audio"));
  driver->StepFrame();
  auto* audio = E().FindObjectOfType<AudioManager>();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->audioSourceList.size(), 3u);
  EXPECT_TRUE(Clip(audio, 0)->IsPlaying());

  // One press starts two clips through the scene's own bindings: clip 1, and clip 2 as a loop.
  E().FindByPath("Level")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(Clip(audio, 1)->IsPlaying());
  EXPECT_TRUE(Clip(audio, 2)->IsPlaying());
  EXPECT_TRUE(Clip(audio, 2)->loop);

  E().FindByPath("Settings/On")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(audio->isMute());
  EXPECT_FALSE(Clip(audio, 0)->IsPlaying());
  EXPECT_TRUE(E().FindByPath("Settings/Off")->ActiveSelf());
}

}  // namespace
}  // namespace game
