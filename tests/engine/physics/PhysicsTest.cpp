#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/TestDriver.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Records every contact callback as "Kind:OtherName".
class ContactProbe : public Component, public ContactHandler {
 public:
  std::vector<std::string> log;
  std::function<void(const std::string&, Collider2D&)> onEvent;

  void OnCollisionEnter(const Collision2D& c) override { Add("CollisionEnter", *c.otherCollider); }
  void OnCollisionStay(const Collision2D& c) override { Add("CollisionStay", *c.otherCollider); }
  void OnCollisionExit(const Collision2D& c) override { Add("CollisionExit", *c.otherCollider); }
  void OnTriggerEnter(Collider2D& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(Collider2D& o) override { Add("TriggerStay", o); }
  void OnTriggerExit(Collider2D& o) override { Add("TriggerExit", o); }

  // Consecutive duplicates folded: "CollisionStay:Ground" once for a run of stays.
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (const auto& s : log)
      if (out.empty() || out.back() != s) out.push_back(s);
    return out;
  }

 private:
  void Add(const char* kind, Collider2D& other) {
    std::string s = std::string(kind) + ":" + other.Name();
    log.push_back(s);
    if (onEvent) onEvent(s, other);
  }
};

struct World {
  TestDriver d{0.02};  // one fixed step per frame
  PhysicsWorld& physics = PhysicsWorld::Of(d.engine);

  GameObject* Ground(float y = 0.0f, float width = 2000.0f) {
    auto* g = d.engine.CreateGameObject("Ground");
    g->GetTransform().SetPosition({0, y});
    g->AddComponent<BoxCollider2D>()->size = {width, 40};
    return g;
  }
  GameObject* Ball(std::string name, Vector2 at, float gravityScale = 100.0f, float radius = 20) {
    auto* b = d.engine.CreateGameObject(std::move(name), nullptr, TransformKind::Plain, false);
    b->GetTransform().SetPosition({at.x, at.y});
    b->AddComponent<Rigidbody2D>()->gravityScale = gravityScale;
    b->AddComponent<CircleCollider2D>()->radius = radius;
    b->SetActive(true);
    return b;
  }
};

TEST(Physics, CollisionCallbacksArriveEnterThenStayThenExit) {
  World w;
  w.Ground();
  auto* ball = w.Ball("Ball", {0, 200});
  auto* probe = ball->AddComponent<ContactProbe>();
  ASSERT_TRUE(w.d.StepUntil([&] { return !probe->log.empty(); }, 100));
  w.d.StepFrames(10);
  // Thrown upwards off the ground: the contact ends.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 3000});
  w.d.StepFrames(5);
  EXPECT_EQ(probe->Folded(), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionStay:Ground",
                                                       "CollisionExit:Ground"}));
  // The ground's side hears nothing (no receiver there), and a collision is not a trigger.
  for (const auto& s : probe->log) EXPECT_EQ(s.find("Trigger"), std::string::npos) << s;
}

TEST(Physics, CollisionRecordPointsFromReceiverToOther) {
  World w;
  auto* ground = w.Ground();
  auto* groundProbe = ground->AddComponent<ContactProbe>();
  Vector2 normal, point;
  struct Normal : Component, ContactHandler {
    Vector2* normal;
    Vector2* point;
    void OnCollisionEnter(const Collision2D& c) override {
      *normal = c.normal;
      if (c.pointCount > 0) *point = c.points[0];
      EXPECT_NE(c.rigidbody, nullptr);
      EXPECT_EQ(c.otherRigidbody, nullptr);  // the ground is a static collider
    }
  };
  auto* ball = w.Ball("Ball", {0, 200});
  auto* n = ball->AddComponent<Normal>();
  n->normal = &normal;
  n->point = &point;
  ASSERT_TRUE(w.d.StepUntil([&] { return !groundProbe->log.empty(); }, 100));
  EXPECT_NEAR(normal.x, 0.0f, 1e-3);
  EXPECT_NEAR(normal.y, -1.0f, 1e-3);  // from the ball down to the ground
  EXPECT_NEAR(point.y, 20.0f, 2.0f);   // the ground's top face, world units
  EXPECT_EQ(groundProbe->log.front(), "CollisionEnter:Ball");
}

TEST(Physics, TriggerReportsOverlapAndStopsNothing) {
  World w;
  auto* zone = w.d.engine.CreateGameObject("Zone");
  zone->GetTransform().SetPosition({0, 0});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->size = {400, 40};
  box->isTrigger = true;
  auto* ball = w.Ball("Ball", {0, 200});
  auto* probe = ball->AddComponent<ContactProbe>();
  w.d.StepFrames(60);
  EXPECT_LT(ball->GetTransform().Position().y, -200.0f);  // fell straight through
  auto f = probe->Folded();
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f.front(), "TriggerEnter:Zone");
  EXPECT_EQ(f.back(), "TriggerExit:Zone");
  for (const auto& s : f) EXPECT_EQ(s.find("Collision"), std::string::npos) << s;
}

TEST(Physics, LayerMatrixDecidesWhoCollides) {
  struct Case {
    bool collide;
    bool restsOnGround;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    World w;
    const int water = PhysicsLayers::NameToLayer("water");
    const int rock = PhysicsLayers::NameToLayer("rock");
    ASSERT_GT(water, 0);
    ASSERT_GT(rock, 0);
    EXPECT_EQ(PhysicsLayers::LayerToName(water), "water");
    w.physics.SetLayerCollision(water, rock, c.collide);
    w.Ground()->layer = rock;
    auto* ball = w.Ball("Drop", {0, 200});
    ball->layer = water;
    w.d.StepFrames(80);
    const float y = ball->GetTransform().Position().y;
    EXPECT_EQ(y > 0.0f, c.restsOnGround) << "collide=" << c.collide << " y=" << y;
    // Changing the matrix later applies at the next step: the resting ball drops through.
    if (c.collide) {
      w.physics.SetLayerCollision(water, rock, false);
      ball->GetComponent<Rigidbody2D>()->WakeUp();
      w.d.StepFrames(40);
      EXPECT_LT(ball->GetTransform().Position().y, 0.0f);
    }
  }
}

TEST(Physics, GravityScaleScalesTheFall) {
  struct Case {
    float scale;
    float expectedDrop;  // 0.5 g s² over 1 s at 9.81 units/s² per unit of scale
  };
  for (Case c : {Case{0.0f, 0.0f}, Case{1.0f, 4.905f}, Case{100.0f, 490.5f}, Case{-50.0f, -245.25f}}) {
    World w;
    auto* ball = w.Ball("Ball", {0, 1000}, c.scale);
    w.d.StepFrames(50);  // 1 s
    const float drop = 1000.0f - ball->GetTransform().Position().y;
    // Semi-implicit Euler at 0.02 s overshoots the exact drop by one step's worth (2 %).
    EXPECT_NEAR(drop, c.expectedDrop, std::fabs(c.expectedDrop) * 0.03f + 1e-3f) << c.scale;
  }
}

TEST(Physics, UiSizedBodyAtRestReportsNoVerticalSpeed) {
  World w;
  w.Ground();
  auto* person = w.d.engine.CreateGameObject("Person", nullptr, TransformKind::Rect, false);
  auto* rt = person->GetRectTransform();
  rt->sizeDelta = {120, 240};
  rt->anchoredPosition = {0, 500};
  auto* body = person->AddComponent<Rigidbody2D>();
  body->gravityScale = 100;
  body->constraints = kFreezeRotation;
  person->AddComponent<BoxCollider2D>();  // sized from the rectangle
  person->SetActive(true);
  w.d.StepFrames(150);
  EXPECT_LE(std::fabs(body->Velocity().y), 0.1f);
  // Resting on the ground's top (y = 20) with its centre half its height above.
  EXPECT_NEAR(rt->anchoredPosition.y, 20.0f + 120.0f, 1.5f);
  EXPECT_NEAR(person->GetTransform().Rotation(), 0.0f, 1e-3);
  // Falling, it reports a clear vertical speed.
  rt->anchoredPosition = {0, 900};
  w.d.StepFrames(10);
  EXPECT_LT(body->Velocity().y, -50.0f);
}

TEST(Physics, EdgeStripIsAFloorBothWays) {
  World w;
  auto* floor = w.d.engine.CreateGameObject("Valley");
  floor->AddComponent<EdgeCollider2D>()->points = {{-300, 200}, {0, 0}, {300, 200}};
  auto* ball = w.Ball("Ball", {150, 400});
  w.d.StepFrames(200);
  // Rolled down the slope and settled in the valley's bottom.
  EXPECT_NEAR(ball->GetTransform().Position().x, 0.0f, 15.0f);
  EXPECT_LT(ball->GetTransform().Position().y, 60.0f);
  EXPECT_GT(ball->GetTransform().Position().y, 0.0f);
  // From below it stops a ball thrown up as well.
  auto* under = w.Ball("Under", {0, -100}, 0.0f);
  under->GetComponent<Rigidbody2D>()->SetVelocity({0, 500});
  w.d.StepFrames(30);
  EXPECT_LT(under->GetTransform().Position().y, 0.0f);
}

TEST(Physics, MovedStaticColliderWakesWhatRestsOnIt) {
  World w;
  auto* pin = w.d.engine.CreateGameObject("Pin", nullptr, TransformKind::Rect);
  pin->GetRectTransform()->sizeDelta = {400, 30};
  pin->AddComponent<BoxCollider2D>();
  auto* coin = w.Ball("Coin", {0, 100});
  w.d.StepFrames(150);
  ASSERT_TRUE(coin->GetComponent<Rigidbody2D>()->IsSleeping());
  const float rest = coin->GetTransform().Position().y;
  EXPECT_NEAR(rest, 15.0f + 20.0f, 1.5f);
  pin->GetRectTransform()->anchoredPosition = {1600, 0};  // slid away, as a tween would
  w.d.StepFrames(20);
  EXPECT_LT(coin->GetTransform().Position().y, rest - 50.0f);
}

TEST(Physics, FrozenAxisAndKinematicMove) {
  World w;
  auto* ball = w.Ball("Ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->constraints = kFreezePositionY;
  rb->SetVelocity({100, 500});
  w.d.StepFrames(25);
  EXPECT_NEAR(ball->GetTransform().Position().x, 50.0f, 2.0f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.0f, 1e-3);

  auto* mover = w.d.engine.CreateGameObject("Mover");
  auto* k = mover->AddComponent<Rigidbody2D>();
  k->bodyType = RigidbodyType2D::Kinematic;
  mover->AddComponent<CircleCollider2D>()->radius = 10;
  w.d.StepFrame();
  k->MovePosition({30, 40});
  w.d.StepFrame();
  EXPECT_NEAR(mover->GetTransform().Position().x, 30.0f, 1e-2);
  EXPECT_NEAR(mover->GetTransform().Position().y, 40.0f, 1e-2);
  w.d.StepFrame();
  EXPECT_NEAR(k->Velocity().Magnitude(), 0.0f, 1e-4);  // the move does not carry on
}

TEST(Physics, DestroyingInsideACallbackIsSafeAndDeferred) {
  World w;
  w.Ground();
  auto* a = w.Ball("A", {0, 100});
  auto* b = w.Ball("B", {0, 200});
  auto* probe = a->AddComponent<ContactProbe>();
  Handle<GameObject> hb(b);
  int calls = 0;
  probe->onEvent = [&](const std::string& s, Collider2D& other) {
    if (s != "CollisionEnter:B") return;
    ++calls;
    // The collider goes at once, the object at the end of the frame.
    other.SetEnabled(false);
    DestroyImmediate(other.GetGameObject().GetComponent<Rigidbody2D>());
    Destroy(&other.GetGameObject());
  };
  w.d.StepFrames(80);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(hb);
  EXPECT_EQ(w.physics.BodyCount(), 2u);  // A and the ground
  auto f = probe->Folded();
  EXPECT_NE(std::find(f.begin(), f.end(), "CollisionExit:B"), f.end());
}

TEST(Physics, ColliderJoinsTheBodyAddedAfterIt) {
  World w;
  auto* go = w.d.engine.CreateGameObject("Late");
  go->GetTransform().SetPosition({0, 500});
  auto* col = go->AddComponent<CircleCollider2D>();
  col->radius = 10;
  EXPECT_EQ(col->AttachedRigidbody(), nullptr);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->gravityScale = 100;
  EXPECT_EQ(col->AttachedRigidbody(), rb);
  EXPECT_EQ(w.physics.BodyCount(), 1u);
  w.d.StepFrames(10);
  EXPECT_LT(go->GetTransform().Position().y, 490.0f);
  // Without the body it is static again, where the body left it.
  DestroyImmediate(rb);
  EXPECT_EQ(col->AttachedRigidbody(), nullptr);
  const float y = go->GetTransform().Position().y;
  w.d.StepFrames(5);
  EXPECT_FLOAT_EQ(go->GetTransform().Position().y, y);
}

TEST(Physics, ChildCollidersShapeTheirParentsBody) {
  World w;
  w.Ground();
  auto* cart = w.d.engine.CreateGameObject("Cart", nullptr, TransformKind::Plain, false);
  cart->GetTransform().SetPosition({0, 300});
  cart->AddComponent<Rigidbody2D>()->gravityScale = 100;
  auto* wheel = w.d.engine.CreateGameObject("Wheel", cart);
  wheel->GetTransform().SetLocalPosition({0, -100});
  wheel->AddComponent<CircleCollider2D>()->radius = 20;
  auto* probe = cart->AddComponent<ContactProbe>();
  cart->SetActive(true);
  w.d.StepFrames(100);
  // The wheel (100 below the cart's origin, radius 20) rests on the ground's top at 20.
  EXPECT_NEAR(cart->GetTransform().Position().y, 20.0f + 20.0f + 100.0f, 2.0f);
  ASSERT_FALSE(probe->log.empty());
  EXPECT_EQ(probe->log.front(), "CollisionEnter:Ground");
}

TEST(Physics, PickingFindsTheShapeUnderAPoint) {
  World w;
  w.physics.SetScreenHeight(1000);
  auto* back = w.d.engine.CreateGameObject("Back");
  back->GetTransform().SetPosition({100, 100, 5});
  back->AddComponent<BoxCollider2D>()->size = {200, 200};
  auto* front = w.d.engine.CreateGameObject("Front");
  front->GetTransform().SetPosition({150, 150, 0});
  front->AddComponent<CircleCollider2D>()->radius = 30;
  auto* poly = w.d.engine.CreateGameObject("L");
  poly->GetTransform().SetPosition({500, 500});
  // An L shape: concave, split into pieces.
  poly->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 100}, {0, 100}};
  w.d.StepFrame();
  auto name = [](Collider2D* c) { return c ? c->Name() : std::string("none"); };
  EXPECT_EQ(name(w.physics.OverlapPoint({150, 150})), "Front");  // lower z wins
  EXPECT_EQ(name(w.physics.OverlapPoint({30, 30})), "Back");
  EXPECT_EQ(name(w.physics.OverlapPoint({510, 590})), "L");
  EXPECT_EQ(name(w.physics.OverlapPoint({590, 590})), "none");  // the notch of the L
  EXPECT_EQ(w.physics.OverlapPointAll({150, 150}).size(), 2u);
  EXPECT_EQ(name(w.physics.OverlapPoint({150, 150}, PhysicsLayers::Mask("water"))), "none");
  // Screen y runs down from the top of a 1000-pixel window.
  EXPECT_EQ(name(w.physics.PickAtScreen({30, 970})), "Back");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A collider that goes while it touches something: the partner hears the exit once, naming
// it, whether the object, the collider alone or a deactivated-then-destroyed object goes, and
// whether the partner is a collision or a trigger.
TEST(Physics, DestroyedColliderRaisesItsPartnersExit) {
  enum class How { Object, Component, DeactivateThenDestroy, Immediate };
  struct Case {
    How how;
    bool trigger;
  };
  const Case cases[] = {{How::Object, false}, {How::Component, false}, {How::DeactivateThenDestroy, false},
                        {How::Immediate, false}, {How::Object, true}, {How::Component, true}};
  for (const Case& c : cases) {
    World w;
    auto* ground = w.Ground();
    ground->GetComponent<BoxCollider2D>()->isTrigger = c.trigger;
    auto* probe = ground->AddComponent<ContactProbe>();
    auto* ball = w.Ball("Ball", {0, 100});
    const std::string enter = c.trigger ? "TriggerEnter:Ball" : "CollisionEnter:Ball";
    const std::string exit = c.trigger ? "TriggerExit:Ball" : "CollisionExit:Ball";
    if (c.trigger) ball->GetComponent<Rigidbody2D>()->gravityScale = 0;  // overlap in place
    if (c.trigger) ball->GetTransform().SetPosition({0, 10});
    ASSERT_TRUE(w.d.StepUntil([&] { return !probe->log.empty(); }, 100));
    w.d.StepFrames(3);
    switch (c.how) {
      case How::Object: w.d.engine.Destroy(ball); break;
      case How::Component: Destroy(ball->GetComponent<CircleCollider2D>()); break;
      case How::DeactivateThenDestroy:
        ball->SetActive(false);
        w.d.engine.Destroy(ball);
        break;
      case How::Immediate: w.d.engine.DestroyImmediate(ball); break;
    }
    w.d.StepFrames(3);
    const auto f = probe->Folded();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.front(), enter);
    EXPECT_EQ(f.back(), exit) << static_cast<int>(c.how) << (c.trigger ? " trigger" : "");
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), exit), 1);
    EXPECT_EQ(w.physics.ActiveContactCount(), 0u);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A UI body inside a turned, offset container: what the solver simulates and what the
// element shows agree after every step, a move by code teleports it, and a body carrying
// children writes back before the children are read.
TEST(Physics, UiBodiesInsideContainersFollowTheirWorldPose) {
  World w;
  w.Ground(-400, 4000);
  auto* box = w.d.engine.CreateGameObject("Box", nullptr, TransformKind::Rect);
  box->GetRectTransform()->sizeDelta = {600, 600};
  box->GetRectTransform()->anchoredPosition = {100, 50};
  box->GetTransform().SetLocalRotation(30);
  auto* drop = w.d.engine.CreateGameObject("Drop", box, TransformKind::Rect, false);
  drop->GetRectTransform()->anchorMin = drop->GetRectTransform()->anchorMax = {1, 1};  // the box's corner
  drop->GetRectTransform()->sizeDelta = {40, 40};
  auto* rb = drop->AddComponent<Rigidbody2D>();
  rb->gravityScale = 100;
  drop->AddComponent<CircleCollider2D>();
  auto* rider = w.d.engine.CreateGameObject("Rider", drop, TransformKind::Rect);
  rider->GetRectTransform()->anchoredPosition = {0, 60};
  rider->GetRectTransform()->sizeDelta = {20, 20};
  rider->AddComponent<Rigidbody2D>()->gravityScale = 0;
  rider->AddComponent<CircleCollider2D>()->isTrigger = true;
  drop->SetActive(true);
  const Vector2 start = drop->GetTransform().Position().XY();
  for (int i = 0; i < 30; ++i) {
    w.d.StepFrame();
    EXPECT_TRUE(Vector2::Approximately(drop->GetTransform().Position().XY(), rb->Position(), 1e-2f)) << i;
  }
  EXPECT_LT(rb->Position().y, start.y - 50.0f);
  drop->GetRectTransform()->anchoredPosition += Vector2{-200, 0};  // by code
  const Vector2 moved = drop->GetTransform().Position().XY();
  w.d.StepFrame();
  EXPECT_NEAR(rb->Position().x, moved.x, 1.0f);
}

// A handler that says it wants no stays still gets enters and exits.
TEST(Physics, StaysGoOnlyToHandlersThatWantThem) {
  struct EnterOnly : ContactProbe {
    unsigned StaysWanted() const override { return kNoStays; }
  };
  World w;
  w.Ground();
  auto* ball = w.Ball("Ball", {0, 100});
  auto* probe = ball->AddComponent<EnterOnly>();
  auto* all = ball->AddComponent<ContactProbe>();
  w.d.StepFrames(40);
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 3000});
  w.d.StepFrames(5);
  EXPECT_EQ(probe->Folded(), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionStay:Ground",
                                                        "CollisionExit:Ground"}))
      << "the pair has a receiver that wants stays, so both hear them";
  EXPECT_EQ(all->Folded(), probe->Folded());
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  DestroyImmediate(all);
  probe->log.clear();
  w.d.StepFrames(60);
  EXPECT_EQ(probe->Folded(), (std::vector<std::string>{"CollisionEnter:Ground"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Boxes keep the solver's skin: a pile of drops and a crate resting on a box floor settle and
// fall asleep, as they would on any other polygon.
TEST(Physics, BodiesRestingOnABoxFallAsleep) {
  World w;
  w.Ground(0, 600);
  std::vector<GameObject*> drops;
  for (int i = 0; i < 30; ++i) drops.push_back(w.Ball("Drop", {-150.0f + 26.0f * float(i % 12), 40.0f + 26.0f * float(i / 12)}, 100, 12));
  auto* crate = w.d.engine.CreateGameObject("Crate", nullptr, TransformKind::Plain, false);
  crate->GetTransform().SetPosition({220, 100});
  crate->AddComponent<Rigidbody2D>()->gravityScale = 100;
  crate->AddComponent<BoxCollider2D>()->size = {100, 160};
  crate->SetActive(true);
  w.d.StepFrames(300);  // 6 s
  int awake = !crate->GetComponent<Rigidbody2D>()->IsSleeping();
  for (auto* d : drops) awake += !d->GetComponent<Rigidbody2D>()->IsSleeping();
  EXPECT_EQ(awake, 0);
}

}  // namespace
}  // namespace engine
