#include <algorithm>
#include <vector>

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/input/DesktopHelpOverlay.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/DeviceSensors.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A phone's accelerometer: reports whatever the test holds it at; a shaking hand alternates.
class PhoneAccelerometer : public Accelerometer {
 public:
  Vector3 pose;
  bool shaking = false;
  bool Available() const override { return true; }
  Vector3 Read() override {
    Vector3 a = pose;
    if (shaking) {
      sign = !sign;
      a.x += sign ? 4.5f : -4.5f;
    }
    return a;
  }
  bool sign = false;
};

class PhoneBattery : public Battery {
 public:
  bool charging = false;
  bool IsCharging() override { return charging; }
  int Percent() override { return 50; }
};

// What the game's microphone level reads each frame: the loudest squared sample of the 128
// before the recording position, 0 while the position is at most 128.
float Level(Microphone& mic) {
  constexpr int window = 128;
  const int p = mic.Position();
  if (p <= window) return 0.0f;
  std::vector<float> samples(window);
  if (!mic.GetData(samples, p - window - 1)) return 0.0f;
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, s * s);
  return peak;
}

TEST(Sensors, TiltKeysReadLikeThePhoneHeldThatWay) {
  struct Case {
    int key;
    Vector3 phone;
  };
  const Case cases[] = {{SDLK_1, {0, 0, -1}},
                        {SDLK_2, {0, -1, 0}},
                        {SDLK_3, {0, 1, 0}},
                        {SDLK_4, {-1, 0, 0}},
                        {SDLK_5, {1, 0, 0}}};
  for (const Case& c : cases) {
    TestDriver phone;
    auto accel = std::make_unique<PhoneAccelerometer>();
    accel->pose = c.phone;
    DeviceSensors::Of(phone.engine).SetAccelerometer(std::move(accel));
    phone.StepFrame();

    TestDriver desk;
    DeviceSensors::Of(desk.engine);  // listening before the key goes down
    desk.PressKey(c.key);
    EXPECT_EQ(DeviceSensors::Of(desk.engine).Acceleration(), DeviceSensors::Of(phone.engine).Acceleration())
        << c.key;
    desk.StepFrames(5);  // the pose stays after the key is released
    EXPECT_EQ(DeviceSensors::Of(desk.engine).Acceleration(), c.phone) << c.key;
  }
}

TEST(Sensors, ShakeKeyShakesLikeAHand) {
  // What the game derives from shaking: frames with |x| > 0.5 g, and frames where the (x, y)
  // length exceeds 4 g.
  auto measure = [](TestDriver& d, int frames) {
    std::pair<int, int> counts{0, 0};
    for (int i = 0; i < frames; ++i) {
      d.StepFrame();
      const Vector3 a = DeviceSensors::Of(d.engine).Acceleration();
      counts.first += std::fabs(a.x) > 0.5f;
      counts.second += Vector2(a.x, a.y).Magnitude() > 4.0f;
    }
    return counts;
  };
  TestDriver phone;
  auto accel = std::make_unique<PhoneAccelerometer>();
  auto* hand = accel.get();
  accel->pose = {0, -1, 0};
  DeviceSensors::Of(phone.engine).SetAccelerometer(std::move(accel));
  hand->shaking = true;
  auto phoneCounts = measure(phone, 60);

  TestDriver desk;
  DeviceSensors::Of(desk.engine);
  desk.PressKey(SDLK_2);
  desk.KeyDown(SDLK_k);
  auto deskCounts = measure(desk, 60);
  EXPECT_EQ(deskCounts, phoneCounts);
  EXPECT_EQ(deskCounts.first, 60);
  desk.KeyUp(SDLK_k);
  desk.StepFrame();
  EXPECT_EQ(DeviceSensors::Of(desk.engine).Acceleration(), Vector3(0, -1, 0));
}

TEST(Sensors, ChargerKeyPlugsLikeACable) {
  TestDriver phone;
  auto battery = std::make_unique<PhoneBattery>();
  auto* cable = battery.get();
  auto& phoneSensors = DeviceSensors::Of(phone.engine);
  phoneSensors.SetBattery(std::move(battery));
  TestDriver desk;
  auto deskBattery = std::make_unique<PhoneBattery>();  // a desktop without a charger
  auto& deskSensors = DeviceSensors::Of(desk.engine);
  deskSensors.SetBattery(std::move(deskBattery));
  EXPECT_EQ(deskSensors.IsCharging(), phoneSensors.IsCharging());
  cable->charging = true;
  LogCapture log;
  desk.PressKey(SDLK_c);
  EXPECT_EQ(deskSensors.IsCharging(), phoneSensors.IsCharging());
  EXPECT_TRUE(log.Contains("Charger plugged in"));
  cable->charging = false;
  desk.PressKey(SDLK_c);
  EXPECT_EQ(deskSensors.IsCharging(), phoneSensors.IsCharging());
}

TEST(Sensors, MicrophonePositionAdvancesAndWrapsAtTenSeconds) {
  TestDriver d(0.05);                                       // 2205 samples a frame
  auto& mic = DeviceSensors::Of(d.engine).GetMicrophone();  // no capture device here: the stand-in
  ASSERT_TRUE(mic.Start("", Microphone::kDefaultSeconds, Microphone::kDefaultFrequency));
  EXPECT_EQ(mic.BufferLength(), 441000);
  EXPECT_EQ(mic.Position(), 0);
  EXPECT_EQ(Level(mic), 0.0f);
  d.StepFrame();
  EXPECT_EQ(mic.Position(), 2205);
  int previous = mic.Position();
  bool wrapped = false;
  for (int i = 0; i < 200; ++i) {  // exactly 10 s more
    d.StepFrame();
    if (mic.Position() < previous) wrapped = true;
    previous = mic.Position();
    EXPECT_EQ(Level(mic), 0.0f);  // silence
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(mic.Position(), 2205);  // 201 frames × 2205 samples, modulo 441000
}

TEST(Sensors, LoudKeyRaisesTheLevelOnlyWhileHeld) {
  TestDriver d;
  auto& mic = DeviceSensors::Of(d.engine).GetMicrophone();
  ASSERT_TRUE(mic.Start("", 10, 44100));
  d.StepFrames(3);
  EXPECT_EQ(Level(mic), 0.0f);
  d.KeyDown(SDLK_m);
  d.StepFrame();
  EXPECT_GE(Level(mic), 0.04f);  // a loudness the game counts as blowing
  EXPECT_LE(Level(mic), 0.36f + 1e-5f);
  d.KeyUp(SDLK_m);
  d.StepFrames(2);
  EXPECT_EQ(Level(mic), 0.0f);
}

TEST(Sensors, WithoutAnyDeviceNothingRecordsAndTheLevelStaysZero) {
  TestDriver d;
  auto& sensors = d.engine.AddSubsystem<DeviceSensors>(d.engine, /*desktopSubstitutes=*/false);
  auto& mic = sensors.GetMicrophone();
  EXPECT_TRUE(mic.Devices().empty());
  EXPECT_FALSE(mic.Start("", 10, 44100));
  d.KeyDown(SDLK_m);
  d.StepFrames(10);
  EXPECT_FALSE(mic.IsRecording());
  EXPECT_EQ(mic.Position(), 0);
  EXPECT_EQ(Level(mic), 0.0f);
}

TEST(Sensors, HapticsWithoutADeviceLogTheKind) {
  TestDriver d;
  LogCapture log;
  auto& sensors = DeviceSensors::Of(d.engine);
  for (int k = 0; k <= 6; ++k) sensors.Vibrate(static_cast<HapticKind>(k));
  EXPECT_TRUE(log.Contains("Haptic: selection"));
  EXPECT_TRUE(log.Contains("Haptic: heavy impact"));
  EXPECT_TRUE(log.Contains("Haptic: failure"));
  EXPECT_EQ(log.Count("Haptic: "), 7u);
  EXPECT_NE(DesktopHelpText().find("Ctrl+click"), std::string::npos);
}

// Pixels of the help panel's highlight colour (its title and key names) in the frame drawn now.
int HighlightPixels(Renderer& r) {
  r.DrawFrame();
  const Vector2 size = r.OutputSize();
  std::vector<Uint32> pixels(size_t(size.x) * size_t(size.y));
  if (SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), int(size.x) * 4) != 0)
    return -1;
  return int(std::count_if(pixels.begin(), pixels.end(), [](Uint32 p) {
    const int red = (p >> 16) & 0xff, green = (p >> 8) & 0xff, blue = p & 0xff;
    return red > 230 && green > 190 && green < 235 && blue < 100;
  }));
}

TEST(Sensors, HelpPanelTextAppearsWhenShownAndNotBefore) {
  TestDriver d;
  RenderOptions options;
  options.headless = true;
  auto& renderer = d.engine.AddSubsystem<Renderer>(d.engine, options);
  ASSERT_TRUE(renderer.IsOpen()) << renderer.Error();
  DesktopHelpOverlay* help = InstallDesktopHelp(d.engine);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(HighlightPixels(renderer), 0);
  help->SetShown(true);
  EXPECT_GT(HighlightPixels(renderer), 500);
  help->SetShown(false);
  EXPECT_EQ(HighlightPixels(renderer), 0);
  help->SetShown(true);
  EXPECT_GT(HighlightPixels(renderer), 500);
}

// The window loop in miniature on a screen where only the hint changes: it sleeps as long as
// the pacing allows and steps by the time slept. The fade is a few steps, each presented on time.
TEST(Sensors, AnIdleLoopPresentsTheHintFadeInFewFramesOnTime) {
  TestDriver d;
  RenderOptions options;
  options.headless = true;
  options.onDemand = true;
  auto& renderer = d.engine.AddSubsystem<Renderer>(d.engine, options);
  DesktopHelpOverlay* help = InstallDesktopHelp(d.engine);
  ASSERT_NE(help, nullptr);
  std::vector<double> presentedAt;
  renderer.SetPresentListener([&] { presentedAt.push_back(d.engine.GetTime().RealtimeSinceStartup()); });
  int steps = 0;
  while (d.engine.GetTime().RealtimeSinceStartup() < 10.0) {
    const double wait = FramePacing::Wait(d.engine, renderer);
    d.engine.Step(wait > 0.0 ? wait : 1.0 / 60.0);
    ++steps;
  }
  EXPECT_EQ(help->HintAlpha(), 0.0f);
  const int fadeSteps = DesktopHelpOverlay::kHintFadeSteps;
  ASSERT_EQ(presentedAt.size(), size_t(1 + fadeSteps));  // the first frame, then one per step
  for (int k = 1; k <= fadeSteps; ++k)
    EXPECT_NEAR(presentedAt[size_t(k)] - presentedAt[0],
                DesktopHelpOverlay::kHintSeconds + k * DesktopHelpOverlay::kHintFadeSeconds / fadeSteps,
                1.0 / 60.0 + 1e-6)
        << "step " << k;
  EXPECT_LE(steps, 10 / FramePacing::kIdleStep + 3 * fadeSteps);
}

TEST(Sensors, TheF1HintFadesAndComesBackWhenAPhoneInputIsFirstNeeded) {
  TestDriver d(0.1);
  RenderOptions options;
  options.headless = true;
  d.engine.AddSubsystem<Renderer>(d.engine, options);
  DesktopHelpOverlay* help = InstallDesktopHelp(d.engine);
  ASSERT_NE(help, nullptr);
  d.StepFrame();
  EXPECT_EQ(help->HintAlpha(), 1.0f);
  d.StepSeconds(DesktopHelpOverlay::kHintSeconds + DesktopHelpOverlay::kHintFadeSeconds + 0.5);
  EXPECT_EQ(help->HintAlpha(), 0.0f);

  DeviceSensors& sensors = DeviceSensors::Of(d.engine);
  sensors.Acceleration();  // a level starts reading the tilt
  d.StepFrame();
  EXPECT_EQ(help->HintAlpha(), 1.0f);
  // Reading it every frame is one need: the hint fades as before and stays away.
  for (int i = 0; i < 80; ++i) {
    sensors.Acceleration();
    d.StepFrame();
  }
  EXPECT_EQ(help->HintAlpha(), 0.0f);
}

}  // namespace
}  // namespace engine
