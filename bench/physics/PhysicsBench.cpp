// Stepping 300 falling circles through Rigidbody2D/CircleCollider2D components and the frame
// loop, against the same bodies in a bare Box2D world stepped the same way. Prints both and
// the ratio (goal: at most 1.2).

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Builds the same pile of circles between a floor and two walls twice, once with bare Box2D calls
// and once with engine objects, and times only the stepping. Spawn gives both sides identical
// starting positions, and the constants give them the same sizes and gravity scale. Each run
// creates its own world, so no body carries over between rounds. Each side also hands back the
// mean final height, printed beside its time so that a reader can see whether the two piles came
// to rest alike.
constexpr int kBodies = 300;
constexpr int kSteps = 500;  // 10 s of simulation
constexpr float kUpm = 100.0f;
constexpr float kRadius = 12.0f;
constexpr float kGravityScale = 100.0f;

// Fills rows of 20 from the bottom up, shifting each row 0.5 to the right of the one below. Circle
// 45 is column 5 of row 2, so it starts at x = -300 + 150 + 1 = -149 and y = 60 + 60 = 120. The
// spacing of 30 exceeds the diameter of 24, so no circles overlap at the start.
engine::Vector2 Spawn(int i) { return {-300.0f + 30.0f * float(i % 20) + 0.5f * float(i / 20), 60.0f + 30.0f * float(i / 20)}; }

using Clock = std::chrono::steady_clock;

double RawBox2D(float* checksum) {
  // World gravity is divided by 100 like the lengths, and each body's gravity scale of 100 brings
  // it back to 9.81.
  b2World world(b2Vec2(0.0f, -9.81f / kUpm));
  b2BodyDef gd;
  b2Body* ground = world.CreateBody(&gd);
  auto box = [&](float cx, float cy, float w, float h) {
    b2PolygonShape s;
    // SetAsBox takes half extents: the floor, 800 by 40 centred at y = -20, becomes 4 by 0.2 with
    // its top at height 0.
    s.SetAsBox(w * 0.5f / kUpm, h * 0.5f / kUpm, b2Vec2(cx / kUpm, cy / kUpm), 0.0f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.4f;
    ground->CreateFixture(&fd);
  };
  box(0, -20, 800, 40);
  box(-380, 300, 40, 700);
  box(380, 300, 40, 700);
  std::vector<b2Body*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    const engine::Vector2 p = Spawn(i);
    bd.position.Set(p.x / kUpm, p.y / kUpm);
    bd.gravityScale = kGravityScale;
    bd.angularDamping = 0.05f;
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = kRadius / kUpm;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    bodies.push_back(b);
  }
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) world.Step(0.02f, 8, 3);
  const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  float sum = 0;
  for (b2Body* b : bodies) sum += b->GetPosition().y * kUpm;
  *checksum = sum / kBodies;
  return secs;
}

double ThroughComponents(float* checksum) {
  engine::Engine e;
  engine::PhysicsWorld::Of(e);
  auto wall = [&](const char* name, float cx, float cy, float w, float h) {
    auto* go = e.CreateGameObject(name);
    go->GetTransform().SetPosition({cx, cy});
    go->AddComponent<engine::BoxCollider2D>()->size = {w, h};
  };
  wall("Floor", 0, -20, 800, 40);
  wall("Left", -380, 300, 40, 700);
  wall("Right", 380, 300, 40, 700);
  std::vector<engine::GameObject*> coins;
  for (int i = 0; i < kBodies; ++i) {
    // Created inactive, so the gravity scale, mass and radius are all set before SetActive brings
    // the circle up.
    auto* go = e.CreateGameObject("Coin", nullptr, engine::TransformKind::Plain, false);
    const engine::Vector2 p = Spawn(i);
    go->GetTransform().SetPosition({p.x, p.y});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = kGravityScale;
    rb->mass = 0.0f;  // from density, as in the raw world
    go->AddComponent<engine::CircleCollider2D>()->radius = kRadius;
    go->SetActive(true);
    coins.push_back(go);
  }
  e.Step(0.0);  // Awake/Start outside the timing
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) e.Step(0.02);
  const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  float sum = 0;
  for (auto* go : coins) sum += go->GetTransform().Position().y;
  *checksum = sum / kBodies;
  return secs;
}

}  // namespace

int main() {
  // Starts far above a real run in seconds, so the first round replaces it.
  double raw = 1e9, ours = 1e9;
  float rawY = 0, oursY = 0;
  for (int round = 0; round < 3; ++round) {
    raw = std::min(raw, RawBox2D(&rawY));
    ours = std::min(ours, ThroughComponents(&oursY));
  }
  std::printf("physics: %d circles, %d steps of 0.02 s (best of 3)\n", kBodies, kSteps);
  std::printf("  raw Box2D          %8.2f ms  (%.1f us/step)  mean y %.1f\n", raw * 1e3, raw * 1e6 / kSteps, rawY);
  std::printf("  through components %8.2f ms  (%.1f us/step)  mean y %.1f\n", ours * 1e3, ours * 1e6 / kSteps, oursY);
  std::printf("  ratio              %8.3f  (goal <= 1.2)\n", ours / raw);
  return 0;
}
