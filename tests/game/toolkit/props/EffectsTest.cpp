/*
 * Steps three visual effects through simulated time and checks the values they write: a material
 * float, a button's rotation and scale, and an element's anchored position. Two of the tests set
 * d.dt themselves so that frames fall on known moments of the effect's timeline. Each test also
 * checks that the effect ends back at its rest value.
 */
#include <SDL.h>

#include "engine/effects/Material.h"
#include "game/toolkit/props/CameraShake.h"
#include "game/toolkit/props/FlowLight.h"
#include "game/toolkit/props/ShakeButton.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

class EffectsTest : public testing::PropsFixture {};

TEST_F(EffectsTest, FlowLightSweepsSpeedingUpThenPauses) {
  auto* go = Element("Light", {0, 0});
  auto* light = go->AddComponent<FlowLight>();
  auto* material = go->GetComponent<engine::Material>();
  ASSERT_NE(material, nullptr);
  d.dt = 0.05;
  // speed 1 + 0.5 t: the timer passes 1 after 0.85 s (17 frames of 0.05).
  std::vector<float> seen;
  for (int i = 0; i < 17; ++i) {
    d.StepFrame();
    seen.push_back(material->GetFloat(FlowLight::kMoveTime));
  }
  // The last value is left out because it has dropped back to 0 by then; comparing with 99% of the
  // first step leaves room for rounding.
  for (size_t i = 1; i + 1 < seen.size(); ++i)
    EXPECT_GT(seen[i] - seen[i - 1], seen[0] * 0.99f);  // faster and faster
  // The timer roughly follows t + 0.25 t * t: about 0.96 after 16 frames (0.8 s) and 1.03 after
  // 17, where it drops to 0 and the pause begins.
  EXPECT_GT(seen[15], 0.9f);
  EXPECT_EQ(seen[16], 0.0f);
  EXPECT_TRUE(light->IsPausing());
  // The pause lasts about a second: still 0 after 0.9 s, moving again by 1.15 s.
  d.StepSeconds(0.9);
  EXPECT_EQ(material->GetFloat(FlowLight::kMoveTime), 0.0f);
  d.StepSeconds(0.25);
  EXPECT_GT(material->GetFloat(FlowLight::kMoveTime), 0.0f);
  light->stopFlowLight();
  d.StepSeconds(0.5);
  EXPECT_EQ(material->GetFloat(FlowLight::kMoveTime), 0.0f);
}

TEST_F(EffectsTest, ShakeButtonLoopsAndStopsOnS) {
  auto* go = Element("Button", {0, 0});
  auto* shake = go->AddComponent<ShakeButton>();
  d.dt = 0.025;  // lands on the turning points (0.35 s, 0.45 s, ...)
  d.StepSeconds(0.3);
  EXPECT_NEAR(go->GetTransform().LocalScale().x, 1.1f, 0.02f);
  float lo = 0, hi = 0;
  // 40 frames cover 1 s, from 0.3 s to 1.3 s, enough to pass both extremes of the swing.
  for (int i = 0; i < 40; ++i) {
    d.StepFrame();
    lo = std::min(lo, go->GetTransform().LocalRotation());
    hi = std::max(hi, go->GetTransform().LocalRotation());
  }
  EXPECT_NEAR(lo, -7.0f, 0.5f);
  EXPECT_NEAR(hi, 7.0f, 0.5f);
  d.StepSeconds(shake->LoopDuration());  // loops forever
  EXPECT_TRUE(shake->IsShaking());
  d.PressKey(SDLK_s);
  EXPECT_FALSE(shake->IsShaking());
  EXPECT_EQ(go->GetTransform().LocalRotation(), 0.0f);
  EXPECT_EQ(go->GetTransform().LocalScale().x, 1.0f);
  d.PressKey(SDLK_r);
  EXPECT_TRUE(shake->IsShaking());
}

TEST_F(EffectsTest, CameraShakeShakesWithHapticsThenReturns) {
  auto* gate = Element("Gate", {0, 0});
  auto* field = Element("Field", {10, 20});
  auto* shake = field->AddComponent<CameraShake>();
  shake->go = gate;
  shake->shakeAmount = 30;
  gate->SetActive(false);
  shake->Shake(0.5f);
  d.StepSeconds(0.2);
  EXPECT_EQ(Anchored(field), (engine::Vector2{10, 20}));  // gated
  gate->SetActive(true);
  bool moved = false;
  // A single frame may land close to the rest position, so one visible offset among the ten is
  // enough.
  for (int i = 0; i < 10; ++i) {
    d.StepFrame();
    const engine::Vector2 off = Anchored(field) - engine::Vector2{10, 20};
    EXPECT_LE(off.Magnitude(), 30.01f);
    moved = moved || off.Magnitude() > 0.5f;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(played.empty());
  EXPECT_EQ(played.front(), engine::HapticKind::MediumImpact);
  d.StepSeconds(0.5);
  EXPECT_EQ(shake->shake, 0.0f);
  EXPECT_EQ(Anchored(field), (engine::Vector2{10, 20}));
}

}  // namespace
}  // namespace game
