/*
 * Plays child tweens and callbacks on one timeline that is itself a tween. The building methods
 * place items in _items and grow _duration; during playback Tween::Goto works out the local time
 * and calls Evaluate, which moves each child through its own Goto. _appendAt and _lastStart matter
 * only while building, _cursor only while playing.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// An endless tween counts as its delay plus one loop, matching the single loop Add leaves it with:
// delay 0.5 and duration 1 give 1.5 both before and after adding.
float Sequence::Span(const Tween& t) {
  float full = t.FullDuration();
  return std::isinf(full) ? t.Delay() + t.Duration() : full;
}

void Sequence::Extend(float end) {
  if (end > _duration) _duration = end;
}

void Sequence::Add(float start, TweenPtr tween, Callback callback) {
  if (tween) {
    if (tween->_nested || tween->_killed || tween.get() == this) {
      Log::Warning(
          "Sequence: a tween that is already in a sequence, killed, or the sequence itself cannot be added");
      return;
    }
    if (tween->_loops < 0) {
      Log::Warning("Sequence: an endless tween inside a sequence plays one loop");
      tween->_loops = 1;
    }
    tween->_nested = true;
    // The child's length enters _duration only here, so its delay and loops should be set before
    // it is added.
    Extend(start + Span(*tween));
  } else {
    Extend(start);
  }
  Item item{start, std::move(tween), std::move(callback), _nextOrder++};
  auto at = std::upper_bound(_items.begin(), _items.end(), item, [](const Item& a, const Item& b) {
    return a.start < b.start || (a.start == b.start && a.order < b.order);
  });
  _items.insert(at, std::move(item));
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr tween) {
  if (!tween) return Self();
  float span = Span(*tween);
  _lastStart = _appendAt;
  Add(_appendAt, std::move(tween), {});
  _appendAt = _lastStart + span;
  return Self();
}

std::shared_ptr<Sequence> Sequence::Join(TweenPtr tween) {
  if (!tween) return Self();
  float span = Span(*tween);
  Add(_lastStart, std::move(tween), {});
  // After Append of 0.3 s and Join of 0.4 s, the next Append starts at 0.4, the later of the two
  // ends.
  _appendAt = std::max(_appendAt, _lastStart + span);
  return Self();
}

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, TweenPtr tween) {
  if (tween) Add(std::max(0.0f, atPosition), std::move(tween), {});
  return Self();
}

std::shared_ptr<Sequence> Sequence::Prepend(TweenPtr tween) {
  if (!tween) return Self();
  float span = Span(*tween);
  // Shifts the existing items first to free the space: with a span of 0.5, an item at 0.2 moves to
  // 0.7.
  PrependInterval(span);
  Add(0.0f, std::move(tween), {});
  return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
  _appendAt += std::max(0.0f, seconds);
  Extend(_appendAt);
  return Self();
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float seconds) {
  seconds = std::max(0.0f, seconds);
  for (auto& item : _items) item.start += seconds;
  _appendAt += seconds;
  _lastStart += seconds;
  _duration += seconds;
  return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback fn) {
  Add(_appendAt, nullptr, std::move(fn));
  return Self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atPosition, Callback fn) {
  Add(std::max(0.0f, atPosition), nullptr, std::move(fn));
  return Self();
}

bool Sequence::TargetAlive() const {
  return Tween::TargetAlive();
}

void Sequence::Startup() {
  // Below any start time, so a callback placed at 0 passes the from < start test on the first
  // step.
  _cursor = -1.0f;
}

void Sequence::OnLoopRestart() {
  // Walks backwards so that, when children animate the same property, the earliest one writes its
  // start value last.
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    Tween* t = it->tween.get();
    if (!t || !t->_started || t->_killed) continue;
    t->_completed = false;
    t->Goto(0.0f, false);
    t->_loop = 0;
  }
  _cursor = -1.0f;
}

void Sequence::Evaluate(int, float local, bool forward, bool callbacks) {
  // A callback runs when its start lies after the old playhead and not past the new one: one at
  // 0.5 runs on the step 0.4 to 0.5, but not on 0.5 to 0.6.
  const float from = _cursor;
  _cursor = local;
  if (forward) {
    for (auto& item : _items) {
      if (_killed) return;
      if (Tween* t = item.tween.get()) {
        if (t->_killed || local < item.start) continue;
        // Without this skip, a finished child would write its end value again on every later step.
        if (t->_completed && local >= item.start + Span(*t)) continue;
        if (!t->TargetAlive()) {
          t->_killed = true;  // its target is gone: it never runs again
          continue;
        }
        // May lie past the child's end; its Goto clamps it. A child at 0.3 with span 0.4 is asked
        // for 0.7 when local is 1.0, and finishes at 0.4.
        t->Goto(local - item.start, callbacks);
      } else if (callbacks && item.callback && from < item.start && item.start <= local) {
        item.callback();
      }
    }
    return;
  }
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    Tween* t = it->tween.get();
    if (!t || !t->_started || t->_killed || !t->TargetAlive()) continue;
    float childPos = std::max(0.0f, local - it->start);
    // Back inside its span, the child must be able to complete again on the next forward pass.
    if (childPos < Span(*t)) t->_completed = false;
    t->Goto(childPos, false);
  }
}

}  // namespace engine
