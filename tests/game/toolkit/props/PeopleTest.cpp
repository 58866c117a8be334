#include "engine/core/Log.h"
#include "game/toolkit/props/People.h"
#include "game/toolkit/props/Water.h"
#include "tests/game/toolkit/props/PropsFixture.h"

namespace game {
namespace {

class PeopleTest : public testing::PropsFixture {
 protected:
  void Meet(bool armed);
};

TEST_F(PeopleTest, HeroWalksTurnsAtAWallAndStandsStillInTheAir) {
  Floor();
  Static("Wall", {300, -250}, {40, 300}, People::Tag_wall);
  People* hero = Person("Hero", PeopleType::Chara, {0, -300});  // just above the floor
  EXPECT_EQ(hero->GetGameObject().GetComponent<engine::Rigidbody2D>()->gravityScale, 100.0f);
  ASSERT_NE(hero->Animator(), nullptr);
  d.StepSeconds(0.5);
  EXPECT_GT(X(hero), 30.0f);  // 150 units a second, once on its feet
  EXPECT_EQ(hero->Animator()->Index(), AnimatorSet::kWalkRight);
  ASSERT_TRUE(d.StepUntil([&] { return hero->curStatus == Status::WalkLeft; }, 200));
  const float turnedAt = X(hero);
  EXPECT_GT(turnedAt, 180.0f);
  d.StepSeconds(1.0);
  EXPECT_LT(X(hero), turnedAt - 100.0f);
  EXPECT_EQ(hero->Animator()->Index(), AnimatorSet::kWalkLeft);

  // Dropped from high up: no sideways step until it lands.
  People* faller = Person("Faller", PeopleType::Chara, {-300, 600}, Status::WalkLeft);
  d.StepSeconds(0.3);
  EXPECT_GT(faller->GetGameObject().GetComponent<engine::Rigidbody2D>()->Velocity().y * -1.0f, 0.1f);
  EXPECT_FLOAT_EQ(X(faller), -300.0f);
  d.StepSeconds(1.5);
  EXPECT_LT(X(faller), -330.0f);
}

// Hero and enemy walk into each other: with a weapon picked up on the way the enemy burns;
// without one the enemy eats the hero, which plays the death animation and goes 0.2 s later.
void PeopleTest::Meet(bool armed) {
  {
    engine::LogCapture log;
    Floor();
    if (armed) Static("Sword", {-150, -350}, {40, 60}, People::TAG_WEAPON);
    People* hero = Person("Hero", PeopleType::Chara, {-300, -300});
    People* enemy = Person("Enemy", PeopleType::Enemy, {200, -300}, Status::WalkLeft);
    ASSERT_TRUE(d.StepUntil([&] { return hero->IsDie() || enemy->IsDie(); }, 400)) << armed;
    EXPECT_EQ(enemy->IsDie(), armed);
    EXPECT_EQ(hero->IsDie(), !armed);
    People* loser = armed ? enemy : hero;
    if (armed) {
      ASSERT_TRUE(hero->Weapon);
      EXPECT_EQ(hero->Weapon.Get()->GetTransform().Parent(), &hero->GetTransform());
      EXPECT_FALSE(hero->Weapon.Get()->GetComponent<engine::BoxCollider2D>()->Enabled());
      EXPECT_EQ(loser->GetGameObject().GetComponent<engine::Image>()->color.r, 0.0f);  // burnt black
      EXPECT_EQ(log.Count("吃"), 0u);
    } else {
      EXPECT_EQ(hero->Animator()->Index(), AnimatorSet::kDie);
      EXPECT_EQ(log.Count("吃"), 1u);
      EXPECT_EQ(enemy->curStatus, Status::WalkLeft);
      EXPECT_FALSE(enemy->isStartWalk);  // it goes on only once walking is enabled again
    }
    EXPECT_TRUE(loser->GetGameObject().ActiveSelf());
    d.StepSeconds(0.22);
    EXPECT_FALSE(loser->GetGameObject().ActiveSelf());
    if (armed) {
      d.StepSeconds(0.5);  // the swing is over and the weapon put away
      EXPECT_FALSE(hero->Weapon.Get()->ActiveSelf());
    }
  }
}

TEST_F(PeopleTest, HeroWithAWeaponPickedUpOnTheWayBeatsTheEnemy) {
  Meet(true);
}
TEST_F(PeopleTest, EnemyEatsAnUnarmedHero) {
  Meet(false);
}

TEST_F(PeopleTest, HeroRescuesTargetAndBurnsInLava) {
  Floor();
  People* hero = Person("Hero", PeopleType::Chara, {-200, -300});
  People* girl = Person("Girl", PeopleType::Target, {100, -300}, Status::None);
  int saved = 0;
  hero->SaveOneDo.AddListener([&] { ++saved; });
  ASSERT_TRUE(d.StepUntil([&] { return saved > 0; }, 300));
  EXPECT_EQ(hero->curStatus, Status::None);
  EXPECT_EQ(girl->curStatus, Status::None);
  EXPECT_FALSE(hero->IsDie());

  auto* lava = Container("Lava");
  Drop(lava, {X(hero), 0})->AddComponent<Water>()->waterType = WaterType::rock;
  lava->SetActive(true);
  ASSERT_TRUE(d.StepUntil([&] { return hero->IsDie(); }, 200));
  EXPECT_EQ(hero->GetGameObject().GetComponent<engine::Image>()->color.r, 0.0f);
  EXPECT_FALSE(girl->IsDie());
}

}  // namespace
}  // namespace game
