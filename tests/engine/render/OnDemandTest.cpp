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

TEST_F(OnDemandTest, AStillShownBetweenStepsIsPresentedWithoutBeingAFrame) {
  d.StepFrame();
  int heard = 0;
  renderer->SetPresentListener([&heard] { ++heard; });
  const uint64_t frames = d.engine.GetTime().FrameCount(), before = renderer->FramesPresented();
  image->color = Color::Green();
  renderer->PresentStill();
  EXPECT_EQ(renderer->FramesPresented(), before + 1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(d.engine.GetTime().FrameCount(), frames);
  // The still is the frame on screen: the next step has nothing new to show, a change does.
  EXPECT_EQ(Presented(2), 0u);
  image->color = Color::Blue();
  EXPECT_EQ(Presented(1), 1u);
  EXPECT_EQ(heard, 2);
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

// A full-screen opaque fill (the loading screen's backdrop) hides everything drawn before it:
// those commands are not drawn at all, and the pixels are those of drawing them.
class CoveredDrawTest : public RenderFixture {
 protected:
  CoveredDrawTest() : RenderFixture(200, 100) {}
};

TEST_F(CoveredDrawTest, NothingUnderAFullScreenOpaqueFillIsDrawn) {
  struct Case {
    const char* what;
    SDL_FRect cover;
    Color coverColor;
    bool culled;
  };
  const Case cases[] = {
      {"opaque, whole output", {0, 0, 200, 100}, Color::Blue(), true},
      {"opaque, larger than the output", {-10, -10, 220, 120}, Color::Blue(), true},
      {"translucent", {0, 0, 200, 100}, Color(0, 0, 1, 0.5f), false},
      {"one pixel short", {1, 0, 199, 100}, Color::Blue(), false},
  };
  // What the installed passes draw on their own, before this test's.
  uint64_t others = renderer->DrawCalls();
  ASSERT_TRUE(Shot());
  others = renderer->DrawCalls() - others;
  for (const Case& c : cases) {
    const uint64_t pass = renderer->AddPass(0, [&](Renderer& r) {
      r.FillRect({0, 0, 50, 50}, Color::Red());
      r.SetClip(Rect{0, 0, 200, 100});
      r.FillRect({0, 0, 200, 100}, Color::Green());  // clipped: never a cover
      r.SetClip(std::nullopt);
      r.FillRect(c.cover, c.coverColor);
      r.FillRect({150, 50, 20, 20}, Color::White());
    });
    const uint64_t before = renderer->DrawCalls();
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot) << c.what;
    EXPECT_EQ(renderer->DrawCalls() - before, c.culled ? 2u : 4u + others) << c.what;
    EXPECT_EQ(Pixel(shot.get(), 160, 60), 0xFFFFFFu) << c.what;
    // The left column is the cover's only where the cover reaches it unblended.
    if (c.culled) EXPECT_EQ(Pixel(shot.get(), 0, 10), 0x0000FFu) << c.what;
    if (!c.culled) EXPECT_NE(Pixel(shot.get(), 0, 10), 0x0000FFu) << c.what;
    renderer->RemovePass(pass);
  }
}

}  // namespace
}  // namespace engine::testing
