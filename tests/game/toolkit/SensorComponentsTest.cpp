// ShakeCheck against a scripted accelerometer, MicInput against a scripted recording loop.

#include "game/toolkit/MicInput.h"
#include "game/toolkit/ShakeCheck.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace game {
namespace {

// Keeps a reference to the test's vector, not a copy, so the test can change the reading after the
// sensors have taken ownership of this object.
class ScriptedAccelerometer : public engine::Accelerometer {
 public:
  explicit ScriptedAccelerometer(engine::Vector3& reading) : _reading(reading) {}
  bool Available() const override { return true; }
  engine::Vector3 Read() override { return _reading; }

 private:
  engine::Vector3& _reading;
};

// A loop whose position the test sets; sample i of the loop holds samples[i].
class ScriptedMicrophone : public engine::Microphone {
 public:
  std::vector<float> samples = std::vector<float>(10 * 44100, 0.0f);
  int position = 0;
  bool hasDevice = true;
  bool recording = false;
  int starts = 0;

  std::vector<std::string> Devices() override {
    return hasDevice ? std::vector<std::string>{"mic"} : std::vector<std::string>{};
  }
  bool Start(const std::string&, int seconds, int frequency) override {
    ++starts;
    // Succeeds only if the requested loop is exactly as long as samples, for instance 10 s at
    // 44100 Hz for 441000 samples; otherwise positions and offsets would not match the buffer.
    recording = hasDevice && seconds * frequency == static_cast<int>(samples.size());
    return recording;
  }
  void End() override { recording = false; }
  bool IsRecording() const override { return recording; }
  int Position() const override { return position; }
  int BufferLength() const override { return static_cast<int>(samples.size()); }
  bool GetData(std::vector<float>& out, int offset) const override {
    if (!recording) return false;
    // Offsets wrap at both ends of the loop: adding n after the first remainder turns -1 into n -
    // 1, where plain % would leave a negative index.
    const int n = BufferLength();
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = samples[static_cast<size_t>(((offset + static_cast<int>(i)) % n + n) % n)];
    return true;
  }
};

class ShakeCheckTest : public testing::ToolkitFixture {
 protected:
  ShakeCheckTest() {
    auto& sensors = engine::DeviceSensors::Of(d.engine);
    sensors.SetAccelerometer(std::make_unique<ScriptedAccelerometer>(reading));
    sensors.SetPose(engine::DeviceSensors::Pose::Device);
    shown = d.engine.CreateGameObject("Shown", canvas, engine::TransformKind::Rect);
    mover = d.engine.CreateGameObject("Mover", canvas, engine::TransformKind::Rect);
    shake = d.engine.CreateGameObject("Shake")->AddComponent<ShakeCheck>();
    shake->goList = {shown};
    shake->move = mover;
    shake->destination = -300.0f;
    shake->events.AddListener([this] { ++raised; });
  }
  void Frames(float x, int n) {
    reading = {x, -1.0f, 0.0f};
    d.StepFrames(n);
  }
  engine::Vector3 reading{0.0f, -1.0f, 0.0f};
  engine::GameObject* shown = nullptr;
  engine::GameObject* mover = nullptr;
  ShakeCheck* shake = nullptr;
  int raised = 0;
};

TEST_F(ShakeCheckTest, FiftyStrongTiltFramesInAnyOrderDetectTheShakeOnce) {
  Frames(0.8f, 20);
  Frames(0.5f, 30);   // exactly 0.5 g is not strong
  Frames(-0.2f, 10);  // nor is a gentle tilt
  Frames(-0.6f, 29);  // 49 strong frames so far
  // 20 frames at 0.8 and 29 at -0.6 make 49, so shakeNum has one left of fifty. The sign of x does
  // not matter, and the weak frames in between neither count nor reset it.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(shake->shakeNum, 1);
  EXPECT_TRUE(shake->flag);
  Frames(-4.5f, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(shake->flag);
  EXPECT_TRUE(shake->condition);
  Frames(4.5f, 60);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(shown->ActiveSelf());  // the detection alone flips nothing

  // The detection only sets condition; this call spends it, flips goList, moves the mover to y =
  // -300 and plays the haptic. A second call that still found it set would show the object again.
  shake->MoveObjectInY();
  d.StepSeconds(0.5);
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_NEAR(mover->GetTransform().LocalPosition().y, -300.0f, 1e-3f);
  EXPECT_EQ(played, std::vector<engine::HapticKind>{engine::HapticKind::Success});
  shake->MoveObjectInY();  // consumed
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_EQ(played.size(), 1u);
}

// SetConditionTrue sets the same condition as a detected shake, but only while flag is set, and
// clears flag in doing so. Hence 60 strong frames afterwards raise nothing, and a second call
// after the reaction leaves condition false.
TEST_F(ShakeCheckTest, AButtonCanStandInForTheShakeButOnlyWhileListening) {
  shake->MoveObjectInY();  // nothing detected yet
  EXPECT_TRUE(shown->ActiveSelf());
  shake->SetConditionTrue();
  EXPECT_FALSE(shake->flag);
  Frames(4.5f, 60);
  EXPECT_EQ(raised, 0);  // no longer listening: the shake raises nothing
  shake->MoveObjectInY();
  EXPECT_FALSE(shown->ActiveSelf());
  shake->SetConditionTrue();  // stopped listening: no second detection
  EXPECT_FALSE(shake->condition);
}

class MicInputTest : public testing::ToolkitFixture {
 protected:
  MicInputTest() {
    // The sensors take ownership; mic stays as a plain pointer so that the test can go on
    // scripting the device.
    auto owned = std::make_unique<ScriptedMicrophone>();
    mic = owned.get();
    engine::DeviceSensors::Of(d.engine).SetMicrophone(std::move(owned));
  }
  // MicLoudness is static and would carry its last level into the next test.
  ~MicInputTest() override { MicInput::MicLoudness = 0.0f; }
  float LevelAt(int position) {
    mic->position = position;
    d.StepFrame();
    return MicInput::MicLoudness;
  }
  ScriptedMicrophone* mic = nullptr;
};

TEST_F(MicInputTest, LoudnessIsTheLargestSquareOfTheWindowBeforeThePosition) {
  auto* input = d.engine.CreateGameObject("Mic")->AddComponent<MicInput>();
  EXPECT_TRUE(input->IsInitialized());
  EXPECT_EQ(mic->starts, 1);
  // Window of 128 samples starting at position - 129.
  mic->samples[1000 - 129] = -0.5f;
  mic->samples[1000 - 2] = 0.3f;
  mic->samples[1000 - 1] = 0.9f;  // just past the window
  mic->samples[0] = 1.0f;
  struct Case {
    int position;
    float level;
  };
  // With the window starting at position - 129, 1000 covers samples 871 to 998, where 0.5 squared
  // beats 0.3 squared; 1001 covers 872 to 999 and takes in the 0.9, giving 0.81. Position 128
  // would start at -1 and gives 0 instead of wrapping round to sample 0, while 129 starts right on
  // it and gives 1.
  const int end = mic->BufferLength();
  for (Case c : {Case{1000, 0.25f}, Case{0, 0.0f}, Case{128, 0.0f}, Case{129, 1.0f}, Case{1001, 0.81f},
                 Case{end - 1, 0.0f}, Case{5, 0.0f}}) {
    EXPECT_FLOAT_EQ(LevelAt(c.position), c.level) << c.position;
  }
}

TEST_F(MicInputTest, WithoutADeviceTheLevelStaysZeroUntilFocusFindsOne) {
  mic->hasDevice = false;
  mic->samples[500] = 1.0f;
  auto* input = d.engine.CreateGameObject("Mic")->AddComponent<MicInput>();
  EXPECT_FALSE(input->IsInitialized());
  // Position 600 covers samples 471 to 598, so the 1.0 at 500 would show if anything were
  // recording.
  EXPECT_FLOAT_EQ(LevelAt(600), 0.0f);
  mic->hasDevice = true;
  d.Focus(false);
  d.Focus(true);
  d.StepFrame();
  EXPECT_TRUE(input->IsInitialized());
  EXPECT_FLOAT_EQ(LevelAt(600), 1.0f);
  // Focus again once recording: not restarted.
  d.Focus(false);
  d.Focus(true);
  d.StepFrame();
  // Failed starts count as well: one without a device, one when focus came back, and none for the
  // later focus change.
  EXPECT_EQ(mic->starts, 2);
}

TEST_F(MicInputTest, TheDesktopLoudKeyReachesTheLevel) {
  // The stand-in loop of a machine without a capture device, as the game runs it.
  engine::DeviceSensors::Of(d.engine).SetMicrophone(nullptr);
  engine::DeviceSensors& sensors = engine::DeviceSensors::Of(d.engine);
  d.engine.CreateGameObject("Mic")->AddComponent<MicInput>();
  // Without a running loop there would be no level to read, so such a machine skips the test
  // instead of failing it.
  if (!sensors.GetMicrophone().IsRecording())
    GTEST_SKIP() << "this machine has a capture device that did not open";
  d.StepFrames(3);
  EXPECT_FLOAT_EQ(MicInput::MicLoudness, 0.0f);
  sensors.SetLoudMicrophone(true);
  d.StepFrames(3);
  EXPECT_GT(MicInput::MicLoudness, 0.3f);
  sensors.SetLoudMicrophone(false);
  d.StepFrames(3);
  EXPECT_FLOAT_EQ(MicInput::MicLoudness, 0.0f);
}

}  // namespace
}  // namespace game
