/*
 * Runs particle systems and sprite animations on a simulated clock and compares the outcome with
 * values worked out by hand. A TestDriver advances the engine in fixed steps, and its seed makes
 * random emission repeatable. Objects whose components need setting up first are created inactive
 * and switched on afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/TestDriver.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Plays the preset for the given number of frames and returns the positions of the particles still
// alive. The peak is only ever raised, so the caller must start it at zero.
std::vector<Vector2> Fireworks(uint64_t seed, int frames, size_t* peak = nullptr) {
  TestDriver d(1.0 / 60.0, seed);
  auto* go = d.engine.CreateGameObject("Fx", nullptr, TransformKind::Plain, false);
  go->AddComponent<ParticleSystem>()->preset = ParticlePreset::Fireworks;
  go->SetActive(true);
  auto* ps = go->GetComponent<ParticleSystem>();
  std::vector<Vector2> out;
  for (int i = 0; i < frames; ++i) {
    d.StepFrame();
    if (peak) *peak = std::max(*peak, ps->ParticleCount());
  }
  for (const auto& p : ps->Particles()) out.push_back(p.position);
  return out;
}

TEST(Particles, FireworksBurstThreeTimesThenDieOut) {
  size_t peak = 0;
  auto early = Fireworks(7, 50, &peak);  // 0.83 s: all three bursts are out
  EXPECT_EQ(peak, 210u);
  // The count at the end equals the peak, so no particle has died yet after 50 frames.
  EXPECT_EQ(early.size(), 210u);
  EXPECT_EQ(early, Fireworks(7, 50));  // the shared generator makes it repeatable
  EXPECT_NE(early, Fireworks(8, 50));
  TestDriver d;
  auto* ps = d.engine.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
  ps->ApplyPreset(ParticlePreset::Fireworks);
  ps->Play();
  d.StepSeconds(3.0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST(Particles, ContinuousEmissionWithGravityColourAndSizeOverLife) {
  TestDriver d(0.02);
  auto* go = d.engine.CreateGameObject("Tap");
  go->GetTransform().SetPosition({100, 500});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = 50;
  ps->lifetimeMin = ps->lifetimeMax = 10;  // nothing dies during the test
  ps->speedMin = ps->speedMax = 100;
  ps->direction = 0;  // to the right
  ps->spread = 0;
  ps->gravity = 200;
  ps->startColor = Color(1, 0, 0, 1);
  ps->endColor = Color(0, 0, 1, 0);
  ps->sizeMin = ps->sizeMax = 20;
  ps->endSizeFactor = 0.5f;
  d.StepFrames(100);  // 2 s
  // 50 particles a second for 2 seconds make 100. The tolerance of one covers an emission that
  // falls on a frame border.
  EXPECT_NEAR(static_cast<double>(ps->ParticleCount()), 100.0, 1.0);
  const auto& first = ps->Particles().front();
  EXPECT_NEAR(first.age, 2.0, 0.03);
  // 100 pixels a second for 2 seconds, starting from x = 100.
  EXPECT_NEAR(first.position.x, 100 + 200, 3.0);
  EXPECT_NEAR(first.velocity.y, -400, 5.0);  // two seconds of gravity
  // The fall is about 200 * 2 * 2 / 2 = 400 pixels, so 350 leaves room for the error of stepwise
  // integration.
  EXPECT_LT(first.position.y, 500 - 350);
  ParticleSystem::Particle half = first;
  half.age = 5;
  EXPECT_EQ(ps->ColorOf(half), Color(0.5f, 0, 0.5f, 0.5f));
  // Age 5 of 10 is halfway: the size factor lies midway between 1 and 0.5, and 20 * 0.75 = 15.
  EXPECT_FLOAT_EQ(ps->SizeOf(half), 15.0f);
  // The emitter moving away does not drag its particles along.
  const Vector2 before = ps->Particles().back().position;
  go->GetTransform().SetPosition({900, 900});
  ps->Stop();
  d.StepFrame();
  // In one frame of 0.02 s a new particle flies about 2 pixels, while following the emitter would
  // shift it by almost 900.
  EXPECT_LT(Vector2::Distance(ps->Particles().back().position, before), 5.0f);
}

TEST(SpriteAnimation, IntegerParameterSelectsTheClip) {
  TestDriver d(0.05);
  auto* go = d.engine.CreateGameObject("Hero", nullptr, TransformKind::Rect, false);
  auto* image = go->AddComponent<Image>();
  auto* anim = go->AddComponent<SpriteAnimator>();
  // Each clip gives its name, the parameter value that selects it, its sprites, the frames per
  // second and whether it loops.
  anim->clips = {
      {"idle", 0, {"idle0", "idle1"}, 2.0f, true},
      {"walk left", 1, {"l0", "l1", "l2", "l3"}, 10.0f, true},
      {"walk right", 2, {"r0", "r1", "r2", "r3"}, 10.0f, true},
      {"die", -1, {"d0", "d1", "d2"}, 10.0f, false},
  };
  go->SetActive(true);
  EXPECT_EQ(image->sprite, "idle0");
  d.StepFrames(10);  // 0.5 s at 2 frames a second
  EXPECT_EQ(image->sprite, "idle1");
  anim->SetIndex(2);
  EXPECT_EQ(image->sprite, "r0");
  d.StepFrames(3);  // 0.15 s: frame 1
  EXPECT_EQ(image->sprite, "r1");
  anim->SetIndex(2);  // the same value: no restart
  // A restart would show here: counting from zero, 0.30 s would give frame 3, "r3", instead of
  // "r0".
  d.StepFrames(6);  // 0.45 s: frame 4, looped to 0
  EXPECT_EQ(image->sprite, "r0");
  anim->SetInteger("index", -1);
  // One second at 10 frames a second runs far past the three sprites of a clip that does not loop.
  d.StepFrames(20);
  EXPECT_EQ(image->sprite, "d2");  // holds the last frame
  EXPECT_TRUE(anim->IsFinished());
  anim->SetIndex(7);  // no clip: the picture stays
  d.StepFrame();
  EXPECT_EQ(image->sprite, "d2");
  // The parameter keeps the new value even though no clip answers to it.
  EXPECT_EQ(anim->GetInteger("index"), 7);
}

}  // namespace
}  // namespace engine
