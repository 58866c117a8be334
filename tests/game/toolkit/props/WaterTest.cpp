/*
 * Water drops fall on lava drops under a WaterManager, which counts the pairs that neutralise each
 * other and hides all the particles left at the tenth. The tests set the manager's containers
 * while it is inactive, then activate it and step the physics frame by frame. They check the
 * count, that a repeated run gives the same counts, the removal of particles that fall out of the
 * playfield, and the report for a container that is not set.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/toolkit/props/WaterManager.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

class WaterTest : public testing::PropsFixture {
 protected:
  // `pairs` columns, each a lava drop on the floor with a water drop falling on it from a
  // height that grows with the column, so the contacts come one after another.
  WaterManager* Playfield(int pairs) {
    Floor(-400, 2400);
    water = Container("Water");
    lava = Container("Lava");
    for (int i = 0; i < pairs; ++i) {
      // Columns are 90 apart and drops are 40 wide, so neighbours start 50 apart. Thirteen columns
      // run from x -500 to 580, well within the floor's ±1200.
      const float x = -500.0f + 90.0f * float(i);
      Drop(lava, {x, -360});
      // The gap between water and lava is 20 units in column 0 and grows by 40 per column, to 500
      // in column 12.
      Drop(water, {x, -300.0f + 40.0f * float(i)});
    }
    auto* go = Element("Manager", {0, 0});
    go->SetActive(false);
    manager = go->AddComponent<WaterManager>();
    manager->waterTran = water;
    manager->rockTran = lava;
    go->SetActive(true);
    water->SetActive(true);
    lava->SetActive(true);
    return manager;
  }
  // The neutralisation count after each frame of a fresh playfield.
  static std::vector<int> Trace() {
    // gtest's TestBody is pure virtual, so an empty one is needed to create the fixture by hand.
    // Each trace thus runs in an engine of its own.
    struct Run : WaterTest {
      void TestBody() override {}
    };
    std::vector<int> trace;
    Run t;
    t.Playfield(13);
    for (int f = 0; f < 150; ++f) {
      t.d.StepFrame();
      trace.push_back(t.manager->curNum);
    }
    return trace;
  }
  int Shown(engine::GameObject* container) const {
    int n = 0;
    for (const auto& c : container->Children()) n += c->ActiveSelf();
    return n;
  }

  engine::GameObject* water = nullptr;
  engine::GameObject* lava = nullptr;
  WaterManager* manager = nullptr;
};

TEST_F(WaterTest, TenthNeutralisationHidesEveryParticleLeft) {
  Playfield(13);
  // The manager has gathered its particles by the time Playfield returns, before any frame is
  // stepped.
  ASSERT_EQ(manager->waters.size(), 13u);
  EXPECT_EQ(manager->rocks[0]->getWaterType(), WaterType::rock);
  EXPECT_EQ(water->Children()[0]->layer, engine::PhysicsLayers::FindLayer("water"));
  EXPECT_EQ(lava->Children()[0]->layer, engine::PhysicsLayers::FindLayer("rock"));
  std::vector<int> counts;
  for (int f = 0; f < 200 && !manager->IsKillAll(); ++f) {
    d.StepFrame();
    // Only changes are recorded, so the size of the list tells how many different counts were
    // seen.
    if (counts.empty() || counts.back() != manager->curNum) counts.push_back(manager->curNum);
  }
  ASSERT_TRUE(manager->IsKillAll());
  EXPECT_EQ(manager->curNum, 10);
  EXPECT_EQ(counts.back(), 10);
  EXPECT_GE(counts.size(), 5u);  // one by one, not all in one step
  EXPECT_EQ(Shown(water), 0);
  EXPECT_EQ(Shown(lava), 0);
  // Nothing counts any more.
  manager->KillInfo();
  d.StepSeconds(0.5);
  EXPECT_EQ(manager->curNum, 10);
}

TEST_F(WaterTest, SameSetupGivesTheSameCountsEveryRun) {
  const std::vector<int> first = Trace();
  // Without this check, two runs in which nothing happened would also compare equal.
  EXPECT_EQ(first.back(), 10);
  EXPECT_EQ(Trace(), first);
}

TEST_F(WaterTest, ParticlesFallingOutOfThePlayfieldLeaveTheSimulation) {
  water = Container("Water");
  lava = Container("Lava");
  // The drops start 100 apart and the lava is a further 100 to the right, so none touch and all
  // six can only be lost by falling.
  for (int i = 0; i < 5; ++i) Drop(water, {-200.0f + 100.0f * float(i), 0});
  Drop(lava, {300, 0});
  auto* go = Element("Manager", {0, 0});
  go->SetActive(false);
  manager = go->AddComponent<WaterManager>();
  manager->waterTran = water;
  manager->rockTran = lava;
  go->SetActive(true);
  water->SetActive(true);
  lava->SetActive(true);
  const size_t bodies = engine::PhysicsWorld::Of(d.engine).BodyCount();
  d.StepSeconds(3.0);  // no floor: 960 + 200 units down in well under that
  EXPECT_EQ(manager->LostCount(), 6);
  EXPECT_EQ(Shown(water) + Shown(lava), 0);
  // Lost particles must leave the physics world as well, not just be hidden.
  EXPECT_EQ(engine::PhysicsWorld::Of(d.engine).BodyCount(), bodies - 6);
}

TEST_F(WaterTest, MissingContainerIsLoggedOnceAndNothingHappens) {
  engine::LogCapture log;
  water = Container("Water");
  Drop(water, {0, 0});
  water->SetActive(true);
  auto* go = Element("Manager", {0, 0});
  go->SetActive(false);
  manager = go->AddComponent<WaterManager>();
  manager->waterTran = water;
  go->SetActive(true);
  d.StepSeconds(0.5);
  // A direct call must also do nothing and add no second message when a container is missing.
  manager->HideAll();
  EXPECT_EQ(log.Count("WaterManager on \"Canvas/Manager\": rockTran is not set; it does nothing"), 1u);
  // The water container is set and holds a drop, yet the list stays empty: the manager does not
  // start with half its setup.
  EXPECT_TRUE(manager->waters.empty());
}

}  // namespace
}  // namespace game
