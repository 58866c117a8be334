#include "engine/input/DesktopHelpOverlay.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_keycode.h>

#include "engine/core/TextKeys.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/DeviceSensors.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

DesktopHelpOverlay::DesktopHelpOverlay(Engine& engine, Renderer& renderer)
    : _engine(engine), _renderer(renderer) {
  Keyboard::Of(engine);
  _hook = engine.AddHook(
      FramePhase::InputEvents,
      [this](Engine& e) {
        if (Keyboard::Of(e).WasPressed(SDLK_F1)) _shown = !_shown;
        const double now = e.GetTime().UnscaledTime();
        if (_hintFrom < 0.0) _hintFrom = now;
        // A phone-only input read after a pause (a level that needs tilt, the charger, the
        // microphone) brings the hint back.
        if (auto* sensors = e.GetSubsystem<DeviceSensors>()) {
          const double asked = sensors->LastAskedTime();
          if (asked >= 0.0 && (_seenAsked < 0.0 || asked - _seenAsked > kNeedGapSeconds) &&
              now - _hintFrom > kHintSeconds)
            _hintFrom = now;
          if (asked >= 0.0) _seenAsked = asked;
        }
        ScheduleHintWake(now);
      },
      Keyboard::kHookOrder + 1);
  _pass = renderer.AddPass(kPassOrder, [this](Renderer& r) { Draw(r); });
}

DesktopHelpOverlay::~DesktopHelpOverlay() {
  _engine.RemoveHook(_hook);
  _renderer.RemovePass(_pass);
  Release();
}

void DesktopHelpOverlay::Release() {
  for (SDL_Texture** t : {&_hint, &_title, &_body}) {
    if (*t) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
}

namespace {
constexpr double kStepSlack = 1e-6;  // a wake-up at a step's time is in that step
}

float DesktopHelpOverlay::HintAlpha() const {
  if (_hintFrom < 0.0) return 1.0f;
  const double age = _engine.GetTime().UnscaledTime() - _hintFrom;
  if (age <= kHintSeconds) return 1.0f;
  const double step = std::floor((age - kHintSeconds) / kHintFadeSeconds * kHintFadeSteps + kStepSlack);
  return static_cast<float>(std::max(0.0, 1.0 - step / kHintFadeSteps));
}

// An idle window loop sleeps until the next timer: a timer at the next fade step wakes it when
// the hint's look changes, and not in between.
void DesktopHelpOverlay::ScheduleHintWake(double now) {
  double next = -1.0;
  if (_hintFrom >= 0.0 && !_shown) {
    const double stepSeconds = kHintFadeSeconds / kHintFadeSteps;
    const double fadeAge = now - _hintFrom - kHintSeconds;
    const double done = fadeAge < 0.0 ? 0.0 : std::floor(fadeAge / stepSeconds + kStepSlack);
    if (done < kHintFadeSteps) next = _hintFrom + kHintSeconds + (done + 1.0) * stepSeconds;
  }
  if (next == _wakeAt) return;
  if (_wake) _engine.Timers().Cancel(_wake);
  _wake = {};
  _wakeAt = next;
  if (next >= 0.0) _wake = _engine.Timers().Schedule(next - now, [] {}, {false, TimeKind::Realtime, {}});
}

namespace {

SDL_Texture* Make(Renderer& r, const std::string& text, const TextStyle& style, int& w, int& h) {
  SDL_Surface* s = TextRasterizer::Rasterize(text, style);
  if (!s) return nullptr;
  w = s->w;
  h = s->h;
  SDL_Texture* t = r.CreateTexture(s);
  SDL_FreeSurface(s);
  return t;
}

// Text sizes are reference pixels at the letterbox scale `k`.
TextStyle HintStyle(float k) {
  TextStyle hint;
  hint.pixelSize = static_cast<int>(26 * k + 0.5f);
  hint.color = Color(1, 1, 1, 0.8f);
  return hint;
}

TextStyle TitleStyle(float k) {
  TextStyle title;
  title.pixelSize = static_cast<int>(44 * k + 0.5f);
  title.bold = true;
  title.color = Color::FromRgba8(255, 214, 64);
  return title;
}

TextStyle BodyStyle(float k, const Letterbox& box) {
  TextStyle body;
  body.pixelSize = static_cast<int>(32 * k + 0.5f);
  body.lineSpacing = 1.25f;
  body.wrapWidth = 0.8f * box.size.x;
  return body;
}

std::string BodyText() {
  std::string lines;
  for (const auto& s : DesktopSubstitutes())
    lines += "<color=#FFD640>" + LocalizedKeys(s) + "</color>   " + LocalizedStandsFor(s) + "\n";
  return lines;
}

float ScaleOf(const Letterbox& box) {
  return box.scale > 0.0f ? box.scale : 1.0f;
}

SDL_FPoint SizeOf(const TextMetrics& m) {
  return {m.size.x, m.size.y};
}

}  // namespace

DesktopHelpLayout DesktopHelpLayout::Compute(const Letterbox& box, SDL_FPoint hint, SDL_FPoint title,
                                             SDL_FPoint body) {
  const float k = ScaleOf(box);
  const Vector2 o = box.offset, sz = box.size;
  DesktopHelpLayout l;
  // The top right corner, in the band above the HUD's top-bar buttons (they start 60 units
  // down), on a dark backdrop so that it reads on any background.
  l.hintBackdrop = {o.x + sz.x - hint.x - 32 * k, o.y + 6 * k, hint.x + 20 * k, hint.y + 8 * k};
  l.hint = {l.hintBackdrop.x + 10 * k, l.hintBackdrop.y + 4 * k, hint.x, hint.y};
  const float pad = 40 * k;
  const float w = 0.88f * sz.x;
  const float h = pad * 3 + title.y + body.y;
  l.panel = {o.x + (sz.x - w) * 0.5f, o.y + (sz.y - h) * 0.5f, w, h};
  l.title = {l.panel.x + (w - title.x) * 0.5f, l.panel.y + pad, title.x, title.y};
  l.body = {l.panel.x + 0.06f * sz.x, l.panel.y + pad * 2 + title.y, body.x, body.y};
  return l;
}

DesktopHelpLayout DesktopHelpOverlay::Layout(Engine& engine) {
  const Letterbox box = Display::Of(engine).Fit();
  const float k = ScaleOf(box);
  return DesktopHelpLayout::Compute(
      box, SizeOf(TextRasterizer::Measure(ResolveTextKey("Help.Hint"), HintStyle(k))),
      SizeOf(TextRasterizer::Measure(ResolveTextKey("Help.Title"), TitleStyle(k))),
      SizeOf(TextRasterizer::Measure(BodyText(), BodyStyle(k, box))));
}

void DesktopHelpOverlay::Draw(Renderer& r) {
  const Letterbox box = Display::Of(_engine).Fit();
  const float k = ScaleOf(box);
  if (k != _scale || _keys != TextKeyGeneration()) {
    // Text is rasterised at the canvas's scale, once per size (and language).
    Release();
    _scale = k;
    _keys = TextKeyGeneration();
    _hint = Make(r, ResolveTextKey("Help.Hint"), HintStyle(k), _hintW, _hintH);
  }
  // The panel's text is laid out the first time it is shown: most runs never open it, and
  // its many lines would otherwise cost the first frame.
  if (_shown && !_title && !_body) {
    _title = Make(r, ResolveTextKey("Help.Title"), TitleStyle(k), _titleW, _titleH);
    _body = Make(r, BodyText(), BodyStyle(k, box), _bodyW, _bodyH);
  }
  // Pinned fingers (Ctrl+click) show where they hold: a translucent square with a dot.
  if (auto* gestures = _engine.GetSubsystem<GestureSystem>()) {
    for (const auto& f : gestures->Fingers()) {
      if (f.id < GestureSystem::kPinnedFingerBase) continue;
      const float d = 56 * k, dot = 14 * k;
      r.FillRect({f.position.x - d * 0.5f, f.position.y - d * 0.5f, d, d}, Color(1.0f, 0.35f, 0.2f, 0.35f));
      r.FillRect({f.position.x - dot * 0.5f, f.position.y - dot * 0.5f, dot, dot},
                 Color(1.0f, 0.35f, 0.2f, 0.9f));
    }
  }
  const DesktopHelpLayout l = DesktopHelpLayout::Compute(
      box, {float(_hintW), float(_hintH)}, {float(_titleW), float(_titleH)}, {float(_bodyW), float(_bodyH)});
  if (const float alpha = HintAlpha(); _hint && alpha > 0.0f && !_shown) {
    r.FillRect(l.hintBackdrop, Color(0.05f, 0.07f, 0.12f, 0.45f * alpha));
    r.DrawTexture(_hint, nullptr, l.hint, Color(1, 1, 1, alpha));
  }
  if (!_shown) return;
  r.FillRect(l.panel, Color(0.05f, 0.07f, 0.12f, 0.92f));
  if (_title) r.DrawTexture(_title, nullptr, l.title, Color::White());
  if (_body) r.DrawTexture(_body, nullptr, l.body, Color::White());
}

DesktopHelpOverlay* InstallDesktopHelp(Engine& engine) {
  if (auto* existing = DesktopHelpOverlay::Of(engine)) return existing;
  Renderer* r = engine.GetSubsystem<Renderer>();
  if (!r) return nullptr;
  return &engine.AddSubsystem<DesktopHelpOverlay>(engine, *r);
}

}  // namespace engine
