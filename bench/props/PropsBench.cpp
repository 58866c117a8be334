// A pin-and-water playfield — 300 drops (water and lava in two basins), 20 coins on a shelf,
// 3 characters between two walls — measured twice, each beside a baseline of the same run:
//   1. Stepped through the props and the frame loop (one 0.02 s frame = one fixed step plus
//      every prop's frame work), against the same bodies and shapes in a bare Box2D world
//      stepped the same way; also the same objects with no prop component on them.
//      Goal: props / raw at most 1.3.
//   2. Drawn by the UI canvas pass (software renderer, 540 x 960), against raw SDL copies of the
//      same textures into the same rectangles at the same rotations, in the same order. Goal:
//      at most 1.3.
// Run the release build: build/release/bench/props/bench_props [draw]  (draw: figure 2 only)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/toolkit/props/Coins.h"
#include "game/toolkit/props/People.h"
#include "game/toolkit/props/PropsComponents.h"
#include "game/toolkit/props/WaterManager.h"

namespace {

constexpr int kDrops = 300, kCoins = 20, kPeople = 3;
constexpr int kSteps = 500;
constexpr float kUpm = 100.0f;
constexpr float kDropR = 12.0f, kCoinR = 30.0f;

struct Box {
  float cx, cy, w, h;
};
const Box kStatics[] = {{0, -700, 1000, 40},   {-480, -500, 40, 400}, {480, -500, 40, 400},
                        {-250, -300, 440, 30}, {250, -300, 440, 30},  {-470, -100, 20, 400},
                        {0, -100, 20, 400},    {470, -100, 20, 400},  {0, 300, 900, 30}};
engine::Vector2 DropAt(int i) {
  const int side = i % 2, k = i / 2;  // water left, lava right
  return {(side ? 40.0f : -440.0f) + 26.0f * float(k % 15) + 0.5f * float(k / 15),
          -270.0f + 26.0f * float(k / 15)};
}
engine::Vector2 CoinAt(int i) {
  return {-400.0f + 42.0f * float(i), 340.0f};
}
engine::Vector2 PersonAt(int i) {
  return {-300.0f + 300.0f * float(i), -600.0f};
}

using Clock = std::chrono::steady_clock;

double RawBox2D(float* checksum) {
  b2World world(b2Vec2(0.0f, -9.81f / kUpm));
  b2BodyDef gd;
  b2Body* ground = world.CreateBody(&gd);
  for (const Box& b : kStatics) {
    b2PolygonShape s;
    s.SetAsBox(b.w * 0.5f / kUpm, b.h * 0.5f / kUpm, b2Vec2(b.cx / kUpm, b.cy / kUpm), 0.0f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.4f;
    ground->CreateFixture(&fd);
  }
  std::vector<b2Body*> bodies;
  auto circle = [&](engine::Vector2 p, float r) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(p.x / kUpm, p.y / kUpm);
    bd.gravityScale = 100.0f;
    bd.angularDamping = 0.05f;
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = r / kUpm;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    bodies.push_back(b);
  };
  // In the order the engine creates them: the characters (activated one by one), then the
  // containers' drops (water, then lava) and coins as their containers come up.
  std::vector<b2Body*> people;
  for (int i = 0; i < kPeople; ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.fixedRotation = true;
    bd.position.Set(PersonAt(i).x / kUpm, PersonAt(i).y / kUpm);
    bd.gravityScale = 100.0f;
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(0.5f, 0.8f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    b2PolygonShape reach;
    reach.SetAsBox(0.6f, 0.85f);
    fd.shape = &reach;
    fd.isSensor = true;
    b->CreateFixture(&fd);
    people.push_back(b);
  }
  for (int side = 0; side < 2; ++side)
    for (int i = side; i < kDrops; i += 2) circle(DropAt(i), kDropR);
  for (int i = 0; i < kCoins; ++i) circle(CoinAt(i), kCoinR);
  bodies.insert(bodies.end(), people.begin(), people.end());
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) world.Step(0.02f, 8, 3);
  const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  float sum = 0;
  for (int i = 0; i < kDrops; ++i) sum += bodies[size_t(i)]->GetPosition().y * kUpm;
  *checksum = sum / kDrops;
  return secs;
}

// withProps false: the same UI objects, bodies and colliders without any prop component (what
// the engine's physics components cost on their own).
// Builds the playfield in `e` (UI elements with sprites, under one canvas).
void BuildPlayfield(engine::Engine& e, bool withProps);

double ThroughEngine(bool withProps, float* checksum, int* shown) {
  engine::Engine e;
  BuildPlayfield(e, withProps);
  e.Step(0.0);  // Awake/Start outside the timing
  const auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) e.Step(0.02);
  const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  float sum = 0;
  *shown = 0;
  for (auto* go : e.FindObjectsOfType<engine::CircleCollider2D>(true)) {
    if (go->GetGameObject().Name() != "Drop") continue;
    sum += go->GetTransform().Position().y;
    *shown += go->GetGameObject().ActiveSelf();
  }
  *checksum = sum / kDrops;
  return secs;
}

void BuildPlayfield(engine::Engine& e, bool withProps) {
  engine::PhysicsWorld::Of(e);
  auto* canvas = e.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
  canvas->GetRectTransform()->sizeDelta = {1080, 1920};
  canvas->AddComponent<engine::Canvas>();
  auto element = [&](const char* name, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size,
                     const char* sprite = nullptr) {
    auto* go = e.CreateGameObject(name, parent, engine::TransformKind::Rect, false);
    go->GetRectTransform()->anchoredPosition = at;
    go->GetRectTransform()->sizeDelta = size;
    if (sprite) go->AddComponent<engine::Image>()->sprite = sprite;
    return go;
  };
  for (const Box& b : kStatics) {
    auto* go = element("Static", canvas, {b.cx, b.cy}, {b.w, b.h},
                       b.w > b.h ? "sprites/game/props/ledge.svg" : "sprites/game/props/wall.svg");
    go->AddComponent<engine::BoxCollider2D>();
    go->tag = "wall";
    go->SetActive(true);
  }
  auto* water = element("Water", canvas, {0, 0}, {0, 0});
  auto* lava = element("Lava", canvas, {0, 0}, {0, 0});
  for (int i = 0; i < kDrops; ++i) {
    auto* go = element("Drop", i % 2 ? lava : water, DropAt(i), {2 * kDropR, 2 * kDropR},
                       i % 2 ? "sprites/game/props/lava_drop.svg" : "sprites/game/props/water_drop.svg");
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = 100.0f;
    rb->mass = 0.0f;
    go->AddComponent<engine::CircleCollider2D>();
    go->SetActive(true);
  }
  auto* coins = element("Coins", canvas, {0, 0}, {0, 0});
  for (int i = 0; i < kCoins; ++i) {
    auto* go = element("Coin", coins, CoinAt(i), {2 * kCoinR, 2 * kCoinR}, "sprites/game/levels/coin.svg");
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = 100.0f;
    rb->mass = 0.0f;
    go->AddComponent<engine::CircleCollider2D>();
    if (withProps) go->AddComponent<game::Coin>();
    go->SetActive(true);
  }
  auto* manager = element("Manager", canvas, {0, 0}, {10, 10});
  if (withProps) {
    coins->AddComponent<game::Coins>();
    auto* m = manager->AddComponent<game::WaterManager>();
    m->waterTran = water;
    m->rockTran = lava;
  }
  for (int i = 0; i < kPeople; ++i) {
    auto* go = element("Person", canvas, PersonAt(i), {100, 160},
                       i == 0 ? "sprites/game/props/hero_idle.svg" : "sprites/game/props/girl_idle.svg");
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->constraints = engine::kFreezeRotation;
    rb->mass = 0.0f;
    go->AddComponent<engine::BoxCollider2D>();
    rb->gravityScale = 100.0f;
    if (withProps) {
      auto* p = go->AddComponent<game::People>();
      p->peopleType = i == 0 ? game::PeopleType::Chara : game::PeopleType::Target;
      p->curStatus = game::Status::None;
    }
    auto* reach = e.CreateGameObject("Reach", go, engine::TransformKind::Rect);
    reach->GetRectTransform()->sizeDelta = {120, 170};
    reach->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    go->SetActive(true);
  }
  manager->SetActive(true);
  water->SetActive(true);
  lava->SetActive(true);
  coins->SetActive(true);
}

// The playfield drawn by the canvas pass, against the same sprites copied by hand: each texture
// into its rectangle at its rotation (the drops and coins roll), as a plain SDL program draws
// them. The earlier baseline, every sprite's screen bounds copied unrotated, is printed too: a
// rotated copy costs the software renderer about twice an upright one, so that baseline drew
// less than the frame does.
void DrawFigure() {
  engine::Engine e;
  engine::RenderOptions o;
  o.headless = true;
  auto& r = e.AddSubsystem<engine::Renderer>(e, o);
  engine::InstallUi(e);
  engine::InstallEffects(e);
  BuildPlayfield(e, true);
  e.Step(0.02);
  for (int i = 0; i < 100; ++i) e.Step(0.02);  // let it settle, so both sides draw a still frame
  // The raw side: every image's texture, screen rectangle and rotation as the canvas lays them
  // out (centre and side lengths of the mapped rect, its angle and mirroring).
  struct Quad {
    SDL_Texture* tex;
    SDL_FRect dst;     // unrotated, about the centre
    SDL_FRect bounds;  // screen-aligned bounds (the earlier baseline)
    double angle;
    SDL_RendererFlip flip;
  };
  std::vector<Quad> quads;
  int rotated = 0;
  for (const engine::UiDrawItem& item : engine::BuildUiDrawList(e)) {
    auto* image = dynamic_cast<engine::Image*>(item.graphic);
    if (!image || image->sprite.empty()) continue;
    const engine::Rect local = image->GetRectTransform().GetRect();
    const engine::Affine2D& m = item.toScreen;
    const engine::Vector2 p0 = m.TransformPoint(local.Min());
    const engine::Vector2 ex = m.TransformPoint({local.XMax(), local.y}) - p0;
    const engine::Vector2 ey = m.TransformPoint({local.x, local.YMax()}) - p0;
    const float w = ex.Magnitude(), h = ey.Magnitude();
    const engine::Vector2 c = p0 + (ex + ey) * 0.5f;
    const engine::Rect b = engine::ScreenBounds(m, local);
    Quad q{r.Textures().Get(image->sprite).texture,
           {c.x - w * 0.5f, c.y - h * 0.5f, w, h},
           {b.x, b.y, b.width, b.height},
           std::atan2(ex.y, ex.x) * engine::kRad2Deg,
           engine::Vector2::Cross(ex, ey) > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE};
    if (std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f) {  // upright: copied as it is
      q.dst = q.bounds;
      q.angle = 0.0;
      q.flip = SDL_FLIP_NONE;
    } else {
      ++rotated;
    }
    quads.push_back(q);
  }
  SDL_Renderer* sdl = r.Sdl();
  const engine::Letterbox vp = engine::Display::Of(e).Fit();
  auto rawFrame = [&](bool rotate) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    // The world pass's background, which the engine's frame draws too, as a plain SDL program
    // fills an opaque rectangle (no blending).
    SDL_SetRenderDrawColor(sdl, 49, 77, 121, 255);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    const SDL_FRect bg{vp.offset.x, vp.offset.y, vp.size.x, vp.size.y};
    SDL_RenderFillRectF(sdl, &bg);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (const Quad& q : quads) {
      SDL_SetTextureColorMod(q.tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(q.tex, 255);
      if (!rotate)
        SDL_RenderCopyF(sdl, q.tex, nullptr, &q.bounds);
      else if (q.angle == 0.0 && q.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(sdl, q.tex, nullptr, &q.dst);
      else
        SDL_RenderCopyExF(sdl, q.tex, nullptr, &q.dst, q.angle, nullptr, q.flip);
    }
    SDL_RenderFlush(sdl);
  };
  auto engineFrame = [&] {
    r.DrawFrame();
    SDL_RenderFlush(sdl);
  };
  // The renderer's own primitives on the same quads: what the canvas pass adds on top is the
  // UI layout and draw-list walk.
  auto primitivesFrame = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    r.FillRect(SDL_FRect{vp.offset.x, vp.offset.y, vp.size.x, vp.size.y},
               engine::Color::FromRgba8(49, 77, 121));
    for (const Quad& q : quads) r.DrawTexture(q.tex, nullptr, q.dst, engine::Color::White(), q.angle, q.flip);
    SDL_RenderFlush(sdl);
  };
  rawFrame(true);
  engineFrame();
  auto median = [](int reps, int samples, auto&& f) {
    std::vector<double> v;
    for (int s = 0; s < samples; ++s) {
      const auto a = Clock::now();
      for (int i = 0; i < reps; ++i) f();
      v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count() / reps);
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  double base = 0, upright = 0, eng = 0, prim = 0;
  for (int round = 0; round < 3; ++round) {  // interleaved so drift hits all alike
    base += median(5, 7, [&] { rawFrame(true); });
    eng += median(5, 7, engineFrame);
    prim += median(5, 7, primitivesFrame);
    upright += median(5, 7, [&] { rawFrame(false); });
  }
  std::printf("props drawing: %zu sprites (%d rotated), software renderer %dx%d\n", quads.size(), rotated,
              int(r.OutputSize().x), int(r.OutputSize().y));
  std::printf("  raw SDL, same sprites %8.3f ms/frame\n", base / 3);
  std::printf("  engine frame (canvas) %8.3f ms/frame\n", eng / 3);
  std::printf("  ratio                 %8.3f  (goal <= 1.3)\n", eng / base);
  std::printf("  renderer primitives   %8.3f ms/frame, ratio %.3f\n", prim / 3, prim / base);
  std::printf("  raw SDL, bounds upright %6.3f ms/frame (earlier baseline; engine / it %.3f)\n", upright / 3,
              eng / upright);
}

}  // namespace

int main(int argc, char** argv) {
  game::RegisterPropsComponents();
  // "draw": the drawing figure alone (for profiling the canvas pass).
  if (argc > 1 && std::string_view(argv[1]) == "draw") {
    DrawFigure();
    return 0;
  }
  double raw = 1e9, bare = 1e9, props = 1e9;
  float rawY = 0, bareY = 0, propsY = 0;
  int shown = 0, bareShown = 0;
  for (int round = 0; round < 3; ++round) {
    raw = std::min(raw, RawBox2D(&rawY));
    bare = std::min(bare, ThroughEngine(false, &bareY, &bareShown));
    props = std::min(props, ThroughEngine(true, &propsY, &shown));
  }
  std::printf("props: %d drops, %d coins, %d people, %d steps of 0.02 s (best of 3)\n", kDrops, kCoins,
              kPeople, kSteps);
  std::printf("  raw Box2D             %8.2f ms  (%.1f us/step)  mean drop y %.1f\n", raw * 1e3,
              raw * 1e6 / kSteps, rawY);
  std::printf("  components, no props  %8.2f ms  (%.1f us/step)  mean drop y %.1f\n", bare * 1e3,
              bare * 1e6 / kSteps, bareY);
  std::printf("  props + frame work    %8.2f ms  (%.1f us/step)  mean drop y %.1f  drops left %d\n",
              props * 1e3, props * 1e6 / kSteps, propsY, shown);
  std::printf("  ratio props / raw     %8.3f  (goal <= 1.3)\n", props / raw);
  std::printf("  ratio props / components %5.3f\n", props / bare);
  DrawFigure();
  return 0;
}
