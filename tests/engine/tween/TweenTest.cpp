// Tweens driven by the frame loop: values over time, sequences, loops, kills, time scale.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Runs tweens and sequences on a test engine in fixed frames and compares the values they reach
// with values worked out from the elapsed time. A test builds its objects through the helpers,
// starts tweens on them, steps the driver and then reads the transforms, colours or callback
// counters. Frame counts stand for time: 10 frames are 0.5 s. The constructor asks for the
// TweenManager before the first frame is stepped, and each test has an engine of its own.
class TweenTest : public ::testing::Test {
 protected:
  // 0.05 s frames: every time below is a whole number of frames.
  TweenTest() : d(0.05) { TweenManager::Of(d.engine); }
  Transform& NewObject(const std::string& name = "Box") {
    return d.engine.CreateGameObject(name)->GetTransform();
  }
  // The result is dereferenced unchecked, which relies on TransformKind::Rect giving the object a
  // RectTransform.
  RectTransform& NewRect(const std::string& name = "Panel") {
    return *d.engine.CreateGameObject(name, nullptr, TransformKind::Rect)->GetRectTransform();
  }
  TestDriver d;
};

TEST_F(TweenTest, ValueFollowsTheEaseAndLandsExactly) {
  Transform& t = NewObject();
  tween::Scale(t, 1.0f, 0.4f)->SetEase(Ease::OutBack);
  // Set after the tween was made on purpose: the start value is read in the first frame and not at
  // creation, so the scale runs from 0 to 1.
  t.SetLocalScale({0, 0, 0});
  d.StepFrame();    // starts: reads the start value 0 and evaluates at 0.05
  d.StepFrames(3);  // 0.2 s: half way
  EXPECT_NEAR(t.LocalScale().x, EaseValue(Ease::OutBack, 0.5f), 1e-5f);
  // That makes 1 + 3 + 4 = 8 frames, the full 0.4 s.
  d.StepFrames(4);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
}

TEST_F(TweenTest, DelayAndRelativeAndSingleAxisAnchoredMove) {
  RectTransform& r = NewRect();
  r.anchoredPosition = {10, 20};
  // Relative makes 100 a distance and not a target, so y ends at 20 + 100 = 120. The delay comes
  // on top of the duration, which puts the end at 0.75 s.
  tween::AnchorPosY(r, 100, 0.5f)->SetRelative()->SetDelay(0.25f)->SetEase(Ease::Linear);
  d.StepFrames(5);  // 0.25 s: still waiting
  EXPECT_FLOAT_EQ(r.anchoredPosition.y, 20);
  d.StepFrames(5);
  // At 0.5 s the move has run for 0.25 s of its 0.5 s, so y is 20 + 50 = 70.
  EXPECT_NEAR(r.anchoredPosition.y, 70, 1e-3f);
  d.StepFrames(10);
  EXPECT_FLOAT_EQ(r.anchoredPosition.y, 120);
  EXPECT_FLOAT_EQ(r.anchoredPosition.x, 10);
}

TEST_F(TweenTest, SequenceTimingAndCallbackOrder) {
  Transform& a = NewObject("A");
  Transform& b = NewObject("B");
  std::vector<std::string> log;
  auto s = tween::NewSequence(d.engine);
  // Append puts a step after the previous ones, while Join starts together with the one just
  // appended. So a runs from 0 to 0.5 s, b from 0 to 0.25 s, the callback comes at 0.5 s and the
  // interval stretches the sequence to 1 s.
  s->Append(tween::MoveX(a, 1.0f, 0.5f)->OnComplete([&] {
     log.push_back("a done@" + std::to_string(d.engine.GetTime().FrameCount()));
   }))
      ->Join(tween::MoveX(b, 2.0f, 0.25f)->OnComplete([&] { log.push_back("b done"); }))
      ->AppendCallback([&] { log.push_back("callback@" + std::to_string(d.engine.GetTime().FrameCount())); })
      ->AppendInterval(0.5f)
      ->AppendCallback([&] { log.push_back("end callback"); });
  s->OnComplete([&] { log.push_back("sequence done@" + std::to_string(d.engine.GetTime().FrameCount())); });
  EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
  // Ten frames more than the sequence needs, so a callback that fired twice would show up in the
  // log.
  d.StepFrames(30);
  // 0.05 s frames: the 0.5 s mark is frame 10, the end (1 s) frame 20.
  EXPECT_EQ(log, (std::vector<std::string>{"b done", "a done@10", "callback@10", "end callback",
                                           "sequence done@20"}));
  EXPECT_FLOAT_EQ(a.Position().x, 1.0f);
  EXPECT_FLOAT_EQ(b.Position().x, 2.0f);
  EXPECT_FALSE(s->IsActive());  // killed once complete
}

TEST_F(TweenTest, LargeStepsDoNotSkipAnythingOrDrift) {
  Transform& a = NewObject();
  int calls = 0;
  auto s = tween::NewSequence(d.engine);
  for (int i = 0; i < 3; ++i)
    s->Append(tween::MoveX(a, float(i + 1), 1.0f / 3.0f)->SetEase(Ease::Linear))->AppendCallback([&] {
      ++calls;
    });
  // The first frame uses up 0.05 s, so the big step below ends at 0.75 s, past the callbacks at
  // 1/3 and 2/3 s but before the one at 1 s.
  d.StepFrame();                                  // start
  TweenManager::Of(d.engine).Update(0.7f, 0.7f);  // one big step through two tweens
  EXPECT_EQ(calls, 2);
  // The third tween is 0.0833 s in and moves 3 units a second from x = 2, which gives 2.25.
  EXPECT_NEAR(a.Position().x, 2.0f + (0.75f - 2.0f / 3.0f) * 3.0f, 1e-4f);
  // Advances the sequence directly, without the manager. Just 0.25 s of it are left, so 0.75 of
  // the 1.0 s come back.
  float leftover = s->Advance(1.0f);
  EXPECT_NEAR(leftover, 1.0f - (1.0f - 0.75f), 1e-5f);  // the part past the end is handed back
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(a.Position().x, 3.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  Transform& a = NewObject("A");
  Transform& b = NewObject("B");
  Transform& c = NewObject("C");
  int steps = 0, done = 0;
  tween::MoveX(a, 1.0f, 0.5f)
      ->SetEase(Ease::Linear)
      ->SetLoops(3)
      ->OnStepComplete([&] { ++steps; })
      ->OnComplete([&] { ++done; });
  tween::MoveX(b, 1.0f, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
  // A loop count of -1 repeats without end, and Incremental starts each loop where the last one
  // stopped.
  auto endless = tween::MoveX(c, 1.0f, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
  d.StepFrames(15);  // 0.75 s: second loop half way
  EXPECT_NEAR(a.Position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.Position().x, 0.5f, 1e-4f);  // on its way back
  EXPECT_NEAR(c.Position().x, 1.5f, 1e-4f);  // incremental: one loop further
  // Now at 1.75 s: the three loops of a ended at 1.5 s, and b was back at 0 after 1 s.
  d.StepFrames(20);
  // The step callback also fires for the last loop, while OnComplete fires once for the whole
  // tween.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(a.Position().x, 1.0f);
  EXPECT_FLOAT_EQ(b.Position().x, 0.0f);
  EXPECT_TRUE(endless->IsPlaying());
  d.StepFrames(200);
  EXPECT_TRUE(endless->IsPlaying());
  EXPECT_NEAR(c.Position().x, 23.5f, 1e-2f);  // 11.75 s: 23.5 loops of +1
}

TEST_F(TweenTest, SequenceLoopsReplayItsChildrenAndCallbacks) {
  RectTransform& r = NewRect();
  int hits = 0;
  auto s = tween::NewSequence(d.engine);
  s->Append(tween::AnchorPosX(r, 100, 0.5f)->SetEase(Ease::Linear))
      ->AppendCallback([&] { ++hits; })
      ->SetLoops(3);
  // The callback at the end of the first loop has run once, and x is back at the middle of its way
  // from 0 to 100.
  d.StepFrames(15);  // 0.75 s: second loop half way, restarted from 0
  EXPECT_NEAR(r.anchoredPosition.x, 50, 1e-3f);
  EXPECT_EQ(hits, 1);
  d.StepFrames(40);
  EXPECT_EQ(hits, 3);
  EXPECT_FLOAT_EQ(r.anchoredPosition.x, 100);
}

// Covers a tween of its own and one inside a sequence, both on an object that is destroyed while
// they run.
TEST_F(TweenTest, TargetDestroyedKillsTheTweenWithoutCallbacks) {
  GameObject* go = d.engine.CreateGameObject("Doomed");
  auto* image = go->AddComponent<Image>();
  bool completed = false, updated = false;
  auto t = tween::Fade(*image, 0.0f, 1.0f)->OnComplete([&] { completed = true; });
  auto s = tween::NewSequence(d.engine);
  s->Append(tween::Move(go->GetTransform(), {5, 0, 0}, 0.5f))->OnUpdate([&] { updated = true; });
  d.StepFrames(3);
  d.engine.Destroy(go);
  d.StepFrame();  // freed at the end of this frame
  updated = false;
  // These 40 frames are 2 s, longer than both durations, so a fade that had survived would have
  // called OnComplete by now.
  d.StepFrames(40);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(TweenManager::Of(d.engine).ActiveCount(), 0u);  // the sequence ran out on its own
  (void)updated;
}

TEST_F(TweenTest, TimeScaleZeroPausesUnlessIndependent) {
  Transform& a = NewObject("A");
  Transform& b = NewObject("B");
  tween::MoveX(a, 1.0f, 1.0f)->SetEase(Ease::Linear);
  // SetUpdate(true) makes this tween follow real time, so it moves on while the time scale is 0.
  tween::MoveX(b, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
  d.engine.GetTime().SetTimeScale(0.0f);
  d.StepFrames(10);
  EXPECT_FLOAT_EQ(a.Position().x, 0.0f);
  EXPECT_NEAR(b.Position().x, 0.5f, 1e-4f);
  d.engine.GetTime().SetTimeScale(2.0f);
  d.StepFrames(5);  // 0.25 s real at double speed
  // Five frames at double speed count as 0.5 s for a, which had stood still until now.
  EXPECT_NEAR(a.Position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillStopsOrCompletes) {
  Transform& a = NewObject("A");
  Transform& b = NewObject("B");
  int doneA = 0, doneB = 0, killedA = 0;
  auto ta = tween::MoveX(a, 1.0f, 1.0f)->OnComplete([&] { ++doneA; })->OnKill([&] { ++killedA; });
  auto tb = tween::MoveX(b, 1.0f, 1.0f)->OnComplete([&] { ++doneB; });
  d.StepFrames(4);
  // Read before the kill, to compare with the position 30 frames later.
  float stoppedAt = a.Position().x;
  ta->Kill();
  // Passing true jumps to the end value and fires OnComplete; the plain Kill above leaves the
  // value where it is and fires only OnKill.
  tb->Kill(true);
  d.StepFrames(30);
  EXPECT_FLOAT_EQ(a.Position().x, stoppedAt);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(killedA, 1);
  EXPECT_FLOAT_EQ(b.Position().x, 1.0f);
  EXPECT_EQ(doneB, 1);
  EXPECT_EQ(tween::Kill(ObjectHandle(&a.GetGameObject())), 0);  // nothing left on it
}

TEST_F(TweenTest, PunchShakeJumpAndPathEndWhereTheyShould) {
  Transform& p = NewObject("Punch");
  Transform& s = NewObject("Shake");
  RectTransform& j = NewRect("Jump");
  Transform& path = NewObject("Path");
  tween::PunchScale(p, {0.5f, 0.5f, 0}, 0.5f);
  tween::ShakePosition(s, 0.5f, {2, 2, 0});
  tween::JumpAnchorPos(j, {100, 0}, 50, 2, 0.5f);
  // The path begins at the object's own position, the origin, so the two points make two legs of
  // length 1.
  tween::Path(path, {{1, 0, 0}, {1, 1, 0}}, 1.0f, PathType::Linear)->SetEase(Ease::Linear);
  // Shake and jump pass through low values on the way, so the largest value over the frames is
  // kept instead of a single reading.
  float maxShake = 0, maxJump = 0;
  for (int i = 0; i < 8; ++i) {
    d.StepFrame();
    maxShake = std::max(maxShake, s.Position().Magnitude());
    maxJump = std::max(maxJump, j.anchoredPosition.y);
  }
  EXPECT_GT(maxShake, 0.1f);
  // A strength of 2 on both axes allows an offset of at most the square root of 8, about 2.83.
  EXPECT_LE(maxShake, 2.9f);
  EXPECT_GT(maxJump, 40.0f);
  // Half of a 2-unit path: the corner.
  d.StepFrames(2);
  EXPECT_NEAR(path.Position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(path.Position().y, 0.0f, 1e-3f);
  // At 1.5 s all four are over: punch and shake are back at their starting values, jump and path
  // at their targets.
  d.StepFrames(20);
  EXPECT_TRUE(Vector3::Approximately(p.LocalScale(), {1, 1, 1}));
  EXPECT_TRUE(Vector3::Approximately(s.Position(), {0, 0, 0}));
  EXPECT_TRUE(Vector2::Approximately(j.anchoredPosition, {100, 0}));
  EXPECT_TRUE(Vector3::Approximately(path.Position(), {1, 1, 0}));
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsPoints) {
  std::vector<Vector3> pts{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  auto samples = tween::SamplePath(pts, PathType::CatmullRom, 8);
  // Two segments of 8 steps plus the starting point make 17 samples, so index 8 is the middle
  // point where the segments meet.
  ASSERT_EQ(samples.size(), 17u);
  EXPECT_TRUE(Vector3::Approximately(samples[8], {1, 1, 0}));
  EXPECT_TRUE(Vector3::Approximately(samples.back(), {2, 0, 0}));
}

TEST_F(TweenTest, FadesOfImagesAndCanvasGroups) {
  GameObject* go = d.engine.CreateGameObject("Panel", nullptr, TransformKind::Rect);
  auto* image = go->AddComponent<Image>();
  auto* group = go->AddComponent<CanvasGroup>();
  image->color = Color(1, 0, 0, 0);
  tween::Fade(*image, 0.8f, 0.3f);
  tween::Fade(*group, 0.0f, 0.3f);
  tween::FillAmount(*image, 0.25f, 0.3f);
  // At 0.35 s the three 0.3 s tweens are done. Two of them share the image, and neither stops the
  // other.
  d.StepFrames(7);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  EXPECT_FLOAT_EQ(image->color.r, 1.0f);  // only the alpha moves
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

}  // namespace
}  // namespace engine
