// The props showcase scene played headless: pins pulled by a drag and a tap, the hero's walk,
// the weapon, the enemy, the water on the lava, the coins. The same input gives the same
// counts every run. With PROPS_SHOT=<file.png> the final frame is written there.

#include <cstdlib>

#include "app/components/GameComponents.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ContentLibrary.h"
#include "game/toolkit/props/GradientPin.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

struct Outcome {
  bool saved = false, enemyDead = false, heroDead = false, killAll = false;
  int collected = 0, burnt = 0, neutralised = 0;
  bool operator==(const Outcome&) const = default;
};

class ShowcaseTest : public testing::PropsFixture {
 protected:
  Outcome Play() {
    struct Run : ShowcaseTest {
      void TestBody() override {}
    };
    Run r;
    return r.PlayHere();
  }
  Outcome PlayHere() {
    app::RegisterGameComponents();
    const char* shot = std::getenv("PROPS_SHOT");
    engine::Renderer* renderer = nullptr;
    if (shot) {
      engine::RenderOptions o;
      o.headless = true;
      o.width = 1080;
      o.height = 1920;
      renderer = &d.engine.AddSubsystem<engine::Renderer>(d.engine, o);
      engine::InstallEffects(d.engine);
    }
    if (renderer) renderer->AddPass(100, engine::DrawCanvases);  // the fixture set the UI up before
    d.engine.DestroyImmediate(canvas);
    auto& content = d.engine.AddSubsystem<engine::ContentLibrary>(d.engine);
    EXPECT_TRUE(content.LoadScene("props"));
    d.StepFrame();
    auto* pinObject = d.engine.FindByPath("Canvas/Field/WaterPin");
    auto* coinPin = d.engine.FindByPath("Canvas/Field/CoinPin");
    EXPECT_TRUE(pinObject && coinPin);
    if (!pinObject || !coinPin) return {};
    d.StepSeconds(0.5);
    DragBy(Anchored(pinObject) + engine::Vector2{-150, 0}, {0, 12}, 3);  // the water pin, upwards
    d.StepSeconds(0.3);
    d.Tap(Window(Anchored(coinPin)));  // the slanted coin pin
    d.StepSeconds(12.0);
    Outcome o;
    auto* hero = d.engine.FindByPath("Canvas/Field/Hero")->GetComponent<People>();
    auto* enemy = d.engine.FindByPath("Canvas/Field/Enemy")->GetComponent<People>();
    auto* girl = d.engine.FindByPath("Canvas/Field/Girl")->GetComponent<People>();
    auto* coins = d.engine.FindByPath("Canvas/Field/Coins")->GetComponent<Coins>();
    auto* water = d.engine.FindByPath("Canvas/Field/Manager")->GetComponent<WaterManager>();
    o.saved = girl->curStatus == Status::None && hero->curStatus == Status::None && !hero->IsDie();
    o.enemyDead = enemy->IsDie();
    o.heroDead = hero->IsDie();
    o.collected = coins->collectNum;
    o.burnt = coins->killNum;
    o.neutralised = water->curNum;
    o.killAll = water->IsKillAll();
    if (renderer) renderer->SaveScreenshot(shot);
    return o;
  }
};

TEST_F(ShowcaseTest, EveryPropPlaysItsPartAndReplaysTheSame) {
  const Outcome first = Play();
  EXPECT_TRUE(first.enemyDead);
  EXPECT_FALSE(first.heroDead);
  EXPECT_TRUE(first.saved);
  EXPECT_GT(first.collected, 0);
  EXPECT_GT(first.burnt, 0);
  EXPECT_TRUE(first.killAll);
  EXPECT_EQ(first.neutralised, 10);
  EXPECT_EQ(Play(), first);
}

}  // namespace
}  // namespace game
