// Presentation figures, each beside a baseline measured in the same run (medians of samples):
//   1. A 500-sprite world scene drawn by the engine's world pass against raw SDL_RenderCopyF of
//      the same textures and rectangles in the same order (software renderer, 540 x 960).
//      Goal: ratio at most 1.3.
//   2. 200 unchanged text labels over 100 frames: rasterisations after the first frame.
//      Goal: 0.
//   3. 1,000 running tweens: one manager update against a plain loop computing the same eased
//      values into the same fields. Goal: ratio at most 3.
//   4. Laying out a wrapped paragraph (English, Thai, Arabic with a number) with the language's
//      line breaking rules and the bidi order, against measuring the same text on one line
//      without wrapping. Reported only: the cost of a correct layout per label change.
// Run the release build: build/release/bench/render/bench_render

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextBreaks.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

template <class F>
double MedianNs(int reps, int samples, F&& f) {
  std::vector<double> v;
  for (int s = 0; s < samples; ++s) {
    auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) f();
    auto b = std::chrono::steady_clock::now();
    v.push_back(std::chrono::duration<double, std::nano>(b - a).count() / reps);
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void SpriteFigure() {
  engine::Engine e;
  engine::RenderOptions o;
  o.headless = true;
  auto& r = e.AddSubsystem<engine::Renderer>(e, o);
  const char* sprites[] = {"sprites/gallery/coin.svg", "sprites/gallery/star.svg",
                           "sprites/gallery/heart.svg", "sprites/gallery/ball.svg"};
  engine::Random::Seed(7);
  struct Raw {
    SDL_Texture* tex;
    SDL_FRect dst;
  };
  std::vector<Raw> raw;
  engine::Letterbox vp = engine::Display::Of(e).Fit();
  for (int i = 0; i < 500; ++i) {
    auto* go = e.CreateGameObject("S");
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->sprite = sprites[i % 4];
    engine::Vector2 p{engine::Random::Range(-2.5f, 2.5f), engine::Random::Range(-4.5f, 4.5f)};
    go->GetTransform().SetPosition(p);
    go->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    const auto& a = r.Textures().Get(s->sprite);
    float ppu = vp.size.y / 19.2f;
    float w = a.width / 100.0f * 0.5f * ppu, h = a.height / 100.0f * 0.5f * ppu;
    engine::Vector2 sc = engine::DefaultWorldToScreen(p, vp);
    raw.push_back({a.texture, {sc.x - w / 2, sc.y - h / 2, w, h}});
  }
  SDL_Renderer* sdl = r.Sdl();
  auto rawFrame = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawColor(sdl, 49, 77, 121, 255);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);  // an opaque fill, as the engine draws it
    SDL_FRect bg{vp.offset.x, vp.offset.y, vp.size.x, vp.size.y};
    SDL_RenderFillRectF(sdl, &bg);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (auto& q : raw) {
      SDL_SetTextureColorMod(q.tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(q.tex, 255);
      SDL_RenderCopyF(sdl, q.tex, nullptr, &q.dst);
    }
    SDL_RenderFlush(sdl);  // the renderer batches: make both sides really draw
  };
  auto engineFrame = [&] {
    r.DrawFrame();
    SDL_RenderFlush(sdl);
  };
  rawFrame();
  engineFrame();
  double base = 0, eng = 0;
  for (int round = 0; round < 3; ++round) {  // interleaved so drift hits both alike
    base += MedianNs(10, 7, rawFrame);
    eng += MedianNs(10, 7, engineFrame);
  }
  std::printf(
      "500 sprites, software renderer: engine %.3f ms/frame, raw SDL_RenderCopyF %.3f ms/frame, ratio %.3f "
      "(goal <= 1.3)\n",
      eng / 3e6, base / 3e6, eng / base);
}

void TextFigure() {
  engine::Engine e;
  engine::RenderOptions o;
  o.headless = true;
  e.AddSubsystem<engine::Renderer>(e, o);
  engine::InstallUi(e);
  auto* canvas = e.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
  canvas->AddComponent<engine::Canvas>();
  for (int i = 0; i < 200; ++i) {
    auto* go = e.CreateGameObject("Label", canvas, engine::TransformKind::Rect);
    go->GetRectTransform()->sizeDelta = {200, 40};
    go->GetRectTransform()->anchoredPosition = {float(i % 5) * 200 - 400, float(i / 5) * 45 - 900};
    auto* t = go->AddComponent<engine::Text>();
    t->text = "Label " + std::to_string(i) + " <color=#E94F37>ok</color>";
    t->fontSize = 30;
  }
  uint64_t before = engine::TextRasterizer::RasterCount();
  e.Step(1.0 / 60);
  uint64_t afterFirst = engine::TextRasterizer::RasterCount();
  for (int f = 1; f < 100; ++f) e.Step(1.0 / 60);
  uint64_t afterAll = engine::TextRasterizer::RasterCount();
  std::printf(
      "200 unchanged labels, 100 frames: %llu rasterisations in frame 1 (baseline: one per label, 200), %llu "
      "in frames 2-100 (goal 0)\n",
      static_cast<unsigned long long>(afterFirst - before),
      static_cast<unsigned long long>(afterAll - afterFirst));
}

void TweenFigure() {
  engine::Engine e;
  auto& m = engine::TweenManager::Of(e);
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < 1000; ++i) targets.push_back(&e.CreateGameObject("T")->GetTransform());
  for (auto* t : targets) engine::tween::MoveX(*t, 100.0f, 1e6f)->SetEase(engine::Ease::OutBack);
  m.Update(0, 0);  // start them
  float elapsed = 0;
  const float dt = 1e-3f;
  auto engineUpdate = [&] { m.Update(dt, dt); };
  // The baseline: the same eased values written to the same transforms, no bookkeeping.
  std::vector<float> starts(targets.size(), 0.0f);
  auto plain = [&] {
    elapsed += dt;
    float p = elapsed / 1e6f;
    for (size_t i = 0; i < targets.size(); ++i) {
      float v = starts[i] + 100.0f * engine::EaseValue(engine::Ease::OutBack, p);
      auto pos = targets[i]->Position();
      pos.x = v;
      targets[i]->SetPosition(pos);
    }
  };
  double base = 0, eng = 0;
  for (int round = 0; round < 3; ++round) {
    base += MedianNs(200, 9, plain);
    eng += MedianNs(200, 9, engineUpdate);
  }
  std::printf(
      "1000 running tweens: manager update %.1f us, plain eased loop %.1f us, ratio %.3f (goal <= 3)\n",
      eng / 3e3, base / 3e3, eng / base);
}

void LayoutFigure() {
  struct Sample {
    const char* locale;
    const char* text;
  };
  const Sample samples[] = {
      {"en", "Something is hiding under the crate. Watch a short video to get a key and try again."},
      {"th", "มีบางอย่างซ่อนอยู่ใต้ลังไม้ ดูวิดีโอสั้นๆ เพื่อรับกุญแจแล้วลองอีกครั้ง"},
      {"ar", "شاهد فيديو قصيرًا لتحصل على مفتاح واحد، ثم حاول مرة أخرى في المستوى 12."},
  };
  for (const Sample& sample : samples) {
    engine::SetTextLocale(sample.locale);
    engine::TextStyle wrapped;
    wrapped.pixelSize = 40;
    wrapped.wrapWidth = 420;
    engine::TextStyle single = wrapped;
    single.wrapWidth = 0;
    int lines = 0;
    const double base = MedianNs(50, 9, [&] { lines += engine::TextRasterizer::Measure(sample.text, single).lineCount; });
    const double wrap = MedianNs(50, 9, [&] { lines += engine::TextRasterizer::Measure(sample.text, wrapped).lineCount; });
    std::printf("layout %s: wrapped with line breaks and bidi %.1f us, one line unwrapped %.1f us, ratio %.2f (%d)\n",
                sample.locale, wrap / 1e3, base / 1e3, wrap / base, lines > 0);
  }
  engine::SetTextLocale("");
}

}  // namespace

int main() {
  SpriteFigure();
  TextFigure();
  TweenFigure();
  LayoutFigure();
  return 0;
}
