// Frames on demand: a frame is presented only when what it draws differs from the frame on
// screen, and the pacing of an idle loop keeps timers and routines on time.

#include "engine/render/FramePacing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class OnDemandTest : public ::testing::Test {
 protected:
  OnDemandTest() {
    RenderOptions o;
    o.headless = true;
    o.onDemand = true;
    renderer = &d.engine.AddSubsystem<Renderer>(d.engine, o);
    InstallUi(d.engine);
    TweenManager::Of(d.engine);
    canvas = d.engine.CreateGameObject("Canvas", nullptr, TransformKind::Rect);
    canvas->AddComponent<Canvas>();
    box = d.engine.CreateGameObject("Box", canvas, TransformKind::Rect);
    box->GetRectTransform()->sizeDelta = {300, 300};
    image = box->AddComponent<Image>();
    image->color = Color::Red();
  }
  // Steps frames and returns how many of them were presented.
  uint64_t Presented(int frames) {
    const uint64_t before = renderer->FramesPresented();
    d.StepFrames(frames);
    return renderer->FramesPresented() - before;
  }

  TestDriver d;
  Renderer* renderer = nullptr;
  GameObject* canvas = nullptr;
  GameObject* box = nullptr;
  Image* image = nullptr;
};

TEST_F(OnDemandTest, PresentsOnlyFramesThatChange) {
  EXPECT_EQ(Presented(10), 1u);  // the first frame, then nothing changes
  EXPECT_FALSE(renderer->LastFrameDrawn());

  image->color = Color::Blue();
  EXPECT_EQ(Presented(1), 1u);
  EXPECT_TRUE(renderer->LastFrameDrawn());
  EXPECT_EQ(Presented(5), 0u);

  box->GetRectTransform()->anchoredPosition = {10, 0};
  EXPECT_EQ(Presented(3), 1u);

  // A new label texture is drawn even where an old one was (its pointer may be reused).
  auto* text = d.engine.CreateGameObject("Label", canvas, TransformKind::Rect)->AddComponent<Text>();
  text->text = "A";
  EXPECT_EQ(Presented(3), 1u);
  text->text = "B";
  EXPECT_EQ(Presented(3), 1u);

  renderer->Invalidate();  // an exposed window repaints the same frame
  EXPECT_EQ(Presented(3), 1u);
}

TEST_F(OnDemandTest, SuspendedDrawsNothingAndRepaintsOnResume) {
  d.StepFrame();
  renderer->SetSuspended(true);
  image->color = Color::Green();
  EXPECT_EQ(Presented(5), 0u);
  EXPECT_EQ(FramePacing::Wait(d.engine, *renderer), FramePacing::kHiddenStep);
  renderer->SetSuspended(false);
  EXPECT_EQ(Presented(5), 1u);
}

TEST_F(OnDemandTest, ShownTweensKeepFramesComingHiddenOnesDoNot) {
  d.StepFrames(2);
  EXPECT_GT(FramePacing::Wait(d.engine, *renderer), 0.0);
  tween::Fade(*image, 0.0f, 1.0f);
  EXPECT_EQ(FramePacing::Wait(d.engine, *renderer), 0.0);
  EXPECT_EQ(Presented(30), 30u);  // every frame of the fade differs

  d.StepSeconds(1.0);
  EXPECT_GT(FramePacing::Wait(d.engine, *renderer), 0.0);
  tween::Fade(*image, 1.0f, 1.0f)->SetLoops(-1);
  box->SetActive(false);
  d.StepFrames(2);
  EXPECT_GT(FramePacing::Wait(d.engine, *renderer), 0.0);
}

// The windowed loop in miniature: sleep as long as the pacing allows, then step by the time slept.
TEST_F(OnDemandTest, AnIdleLoopFiresAFiveSecondWaitOnTimeInFewSteps) {
  bool fired = false;
  double firedAt = 0.0;
  auto* owner = d.engine.CreateGameObject("Owner");
  owner->AddComponent<Image>()->color = Color::Clear();
  owner->GetComponent<Image>()->StartCoroutine([](Engine& e, bool& f, double& at) -> Routine {
    co_await WaitForSeconds(5.0);
    f = true;
    at = e.GetTime().RealtimeSinceStartup();
  }(d.engine, fired, firedAt));
  int steps = 0;
  while (!fired && steps < 1000) {
    const double wait = FramePacing::Wait(d.engine, *renderer);
    d.engine.Step(wait > 0.0 ? wait : 1.0 / 60.0);
    ++steps;
  }
  ASSERT_TRUE(fired);
  EXPECT_NEAR(firedAt, 5.0, 1.0 / 60.0 + 1e-6);
  EXPECT_LE(steps, 30);  // about 5 / kIdleStep, not 300 display frames
  EXPECT_LE(renderer->FramesPresented(), 2u);
}

}  // namespace
}  // namespace engine::testing
