// The sandbox scene played headless with injected input, as a player would on a phone, and
// the desktop substitutes for phone-only input. Screenshots go to $TMPDIR/tp-sandbox.

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <filesystem>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/DesktopHelpOverlay.h"
#include "engine/input/DeviceSensors.h"
#include "engine/input/GestureReportLabel.h"
#include "engine/input/InputComponents.h"
#include "engine/input/SensorReadout.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The sandbox scene in a headless 1080 × 1920 engine. Each test builds its own, so coins, pin and
// sensors start afresh.
struct Sandbox {
  TestDriver d;
  Renderer* renderer = nullptr;
  explicit Sandbox() {
    // Component types are registered and the subsystems set up before the scene is loaded at the
    // end of the constructor, so the scene's objects find both in place.
    RegisterTweenComponents();  // and the UI's
    RegisterSceneComponents();
    RegisterPhysicsComponents();
    RegisterInputComponents();
    RegisterAudioComponents();
    RegisterEffectsComponents();
    RenderOptions o;
    o.headless = true;
    o.drawUnseenFrames = false;  // drawn for the screenshots only: software frames are slow under sanitizers
    o.width = 1080;
    o.height = 1920;
    renderer = &d.engine.AddSubsystem<Renderer>(d.engine, o);
    InstallUi(d.engine);
    InstallEffects(d.engine);
    GestureSystem::Of(d.engine);
    DeviceSensors::Of(d.engine);
    InstallDesktopHelp(d.engine);
    // An EXPECT, since gtest's fatal assertions cannot be used in a constructor. A failed load is
    // recorded and the test body still runs.
    EXPECT_TRUE(ContentLibrary::Of(d.engine).LoadScene("scenes/sandbox"));
  }
  static Vector2 Window(Vector2 canvas) { return {540 + canvas.x, 960 - canvas.y}; }
  // Canvas y grows upwards, so lower coins have smaller values. A coin that is not found adds
  // nothing, so a result of 14 also shows that every coin exists.
  int CoinsBelow(float y) {
    int n = 0;
    for (int i = 0; i < 14; ++i)
      if (auto* c = d.engine.FindByPath("Canvas/Coin" + std::to_string(i)))
        n += c->GetRectTransform()->anchoredPosition.y < y;
    return n;
  }
  void Shot(const char* name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tp-sandbox";
    // Does nothing if the directory is already there, so tests and repeated runs can share it.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(renderer->SaveScreenshot(dir / name));
  }
};

TEST(Sandbox, DraggingThePinAwayDropsTheCoins) {
  Sandbox s;
  s.d.StepSeconds(1.5);
  EXPECT_EQ(s.CoinsBelow(-100), 0);  // resting on the pin
  // Drag the pin to the right by its head (at its left end).
  const Vector2 head = Sandbox::Window({-270, -40});
  // The drag runs from window (270, 1000) to (970, 1030). The 30 pixels of vertical travel are
  // there to show that the pin ignores them.
  s.d.Drag(head, head + Vector2{700, 30}, 12);
  auto* pin = s.d.engine.FindByPath("Canvas/Pin");
  ASSERT_NE(pin, nullptr);
  EXPECT_NEAR(pin->GetRectTransform()->anchoredPosition.x, 700.0f, 2.0f);
  EXPECT_NEAR(pin->GetRectTransform()->anchoredPosition.y, -40.0f, 1e-3);  // x only
  s.d.StepSeconds(2.5);
  EXPECT_EQ(s.CoinsBelow(-500), 14);
  // Some land in the basket (its floor is at y -792, its rim at -618).
  int inBasket = 0;
  for (int i = 0; i < 14; ++i) {
    const Vector2 p = s.d.engine.FindByPath("Canvas/Coin" + std::to_string(i))->GetRectTransform()->anchoredPosition;
    // The comparison adds 0 or 1. The upper limit of -640 is 22 units under the rim, so a coin
    // level with the rim does not count.
    inBasket += std::abs(p.x) < 150 && p.y > -792 && p.y < -640;
  }
  EXPECT_GT(inBasket, 0);
  auto* label = s.d.engine.FindObjectOfType<GestureReportLabel>();
  ASSERT_NE(label, nullptr);
  bool sawDrag = false;
  // rfind with position 0 can match just at the start of the line, so this tests for a prefix
  // without searching the rest.
  for (const auto& l : label->Lines()) sawDrag |= l.rfind("DragEnd", 0) == 0 && l.find("ui Pin") != std::string::npos;
  EXPECT_TRUE(sawDrag);
  s.Shot("sandbox-after-drag.png");
}

TEST(Sandbox, DoubleTapLaunchesFireworksAndF1ShowsTheDesktopControls) {
  Sandbox s;
  auto* fireworks = s.d.engine.FindByPath("Canvas/Fireworks")->GetComponent<ParticleSystem>();
  auto* bang = s.d.engine.FindByPath("Sounds/Bang")->GetComponent<AudioSource>();
  s.d.StepFrame();
  EXPECT_FALSE(fireworks->IsAlive());
  const Vector2 sky = Sandbox::Window({-400, -300});
  // Two taps in a row on the same spot make the double tap that starts the particles and the
  // sound.
  s.d.Tap(sky);
  s.d.Tap(sky);
  EXPECT_TRUE(fireworks->IsPlaying());
  EXPECT_TRUE(bang->IsPlaying());
  s.d.StepSeconds(0.5);
  EXPECT_GT(fireworks->ParticleCount(), 100u);
  auto* help = DesktopHelpOverlay::Of(s.d.engine);
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->IsShown());
  // The same key shows and hides the panel, so the second press below must undo this one.
  s.d.PressKey(SDLK_F1);
  EXPECT_TRUE(help->IsShown());
  s.d.StepFrame();
  s.Shot("sandbox-fireworks-help.png");
  s.d.PressKey(SDLK_F1);
  EXPECT_FALSE(help->IsShown());
}

TEST(Sandbox, TiltKeysPourTheCoinsAndTheLoudKeyShowsOnTheMicrophone) {
  Sandbox s;
  s.d.StepSeconds(1.0);
  // Average x over the 14 coins: a tilt shifts the whole pile, while single coins may bounce
  // either way.
  auto meanX = [&] {
    float sum = 0;
    for (int i = 0; i < 14; ++i) sum += s.d.engine.FindByPath("Canvas/Coin" + std::to_string(i))->GetRectTransform()->anchoredPosition.x;
    return sum / 14;
  };
  // Measured after a second of settling, so the later shift can be compared with where this pile
  // actually lay.
  const float before = meanX();
  s.d.PressKey(SDLK_4);  // onto the left edge: gravity points left
  s.d.StepSeconds(1.5);
  // Left is negative x. The margin of 30 units keeps small jitter from passing as a pour.
  EXPECT_LT(meanX(), before - 30.0f);
  auto* readout = s.d.engine.FindObjectOfType<SensorReadoutLabel>();
  ASSERT_NE(readout, nullptr);
  // The level must start at zero, or the rise after the key goes down would prove nothing.
  EXPECT_EQ(readout->Level(), 0.0f);
  s.d.KeyDown(SDLK_m);
  s.d.StepFrames(3);
  EXPECT_GE(readout->Level(), 0.04f);
  s.d.KeyUp(SDLK_m);
  s.d.StepFrames(3);
  // The level falls back within three frames of the release, so the key acts while held and does
  // not toggle.
  EXPECT_EQ(readout->Level(), 0.0f);
}

}  // namespace
}  // namespace engine
