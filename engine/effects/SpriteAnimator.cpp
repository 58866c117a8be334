/*
 * Plays sprite clips chosen by an integer parameter. SetInteger stores values and restarts the
 * animation when the chosen parameter changes, Update turns elapsed time into a frame index, and
 * both end in Apply, which copies the sprite name to the object's Image and SpriteRenderer.
 */
#include "engine/effects/SpriteAnimator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

void SpriteAnimator::Awake() {
  // A value set before waking wins over initialValue.
  if (!_values.count(parameter)) _values[parameter] = initialValue;
  Apply();
}

void SpriteAnimator::SetInteger(const std::string& name, int value) {
  auto it = _values.find(name);
  if (it != _values.end() && it->second == value) return;
  _values[name] = value;
  if (name != parameter) return;
  _time = 0.0f;
  _frame = 0;
  Apply();
}

int SpriteAnimator::GetInteger(const std::string& name) const {
  auto it = _values.find(name);
  if (it != _values.end()) return it->second;
  return name == parameter ? initialValue : 0;
}

const SpriteClip* SpriteAnimator::CurrentClip() const {
  const int v = GetInteger(parameter);
  for (const SpriteClip& c : clips)
    if (c.value == v) return &c;
  return nullptr;
}

std::string SpriteAnimator::CurrentSprite() const {
  const SpriteClip* c = CurrentClip();
  if (!c || c->frames.empty()) return {};
  return c->frames[static_cast<size_t>(std::clamp(_frame, 0, static_cast<int>(c->frames.size()) - 1))];
}

bool SpriteAnimator::IsFinished() const {
  const SpriteClip* c = CurrentClip();
  return c && !c->loop && _frame >= static_cast<int>(c->frames.size()) - 1;
}

void SpriteAnimator::Update() {
  const SpriteClip* c = CurrentClip();
  if (!c || c->frames.empty()) return;
  const Time& t = GetTime();
  _time += useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime();
  const int n = static_cast<int>(c->frames.size());
  // At 8 frames per second, 0.6 seconds gives raw 4; with 3 frames, a looping clip shows frame 1
  // and a holding one stays on frame 2.
  const int raw = static_cast<int>(std::floor(_time * std::max(c->frameRate, 0.0f)));
  _frame = c->loop ? raw % n : std::min(raw, n - 1);
  Apply();
  if (n > 1 && (c->loop || raw < n - 1)) GetEngine().RequestFrame();
}

void SpriteAnimator::Apply() {
  const std::string s = CurrentSprite();
  // An empty name leaves the last sprite in place, and an unchanged one is not written again.
  if (s.empty() || s == _shown) return;
  _shown = s;
  GameObject& go = GetGameObject();
  if (auto* image = go.GetComponent<Image>()) image->sprite = s;
  if (auto* sr = go.GetComponent<SpriteRenderer>()) sr->sprite = s;
}

}  // namespace engine
