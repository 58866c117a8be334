#pragma once
// A timeline of tweens, intervals and callbacks, itself a tween (so it loops, delays, nests).
//
//   auto s = tween::NewSequence(engine);
//   s->Append(tween::Fade(backdrop, 0.8f, 0.3f));   // starts at the end of what came before
//   s->Join(tween::Scale(box, 1.0f, 0.4f));         // starts with the previous Append
//   s->AppendInterval(0.5f);
//   s->AppendCallback([] { ... });                  // runs when the playhead reaches it
//   s->Insert(0.1f, tween::Rotate(icon, 90, 0.2f)); // at an absolute time
//   s->SetLoops(-1);
//
// Children are taken over from the manager as they are added, so build a sequence in the
// same frame its children are created. Items at the same time run in the order added; a
// tween ending where a callback sits is finished before the callback runs.

#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() : Tween(0.0f) {}

  std::shared_ptr<Sequence> Append(TweenPtr tween);
  std::shared_ptr<Sequence> Join(TweenPtr tween);
  std::shared_ptr<Sequence> Insert(float atPosition, TweenPtr tween);
  std::shared_ptr<Sequence> Prepend(TweenPtr tween);
  std::shared_ptr<Sequence> AppendInterval(float seconds);
  std::shared_ptr<Sequence> PrependInterval(float seconds);
  std::shared_ptr<Sequence> AppendCallback(Callback fn);
  std::shared_ptr<Sequence> InsertCallback(float atPosition, Callback fn);

  bool TargetAlive() const override;

 protected:
  void Startup() override;
  void Evaluate(int loop, float local, bool forward, bool callbacks) override;
  void OnLoopRestart() override;

 private:
  struct Item {
    float start;
    TweenPtr tween;  // null for a callback
    Callback callback;
    int order;
  };
  void Add(float start, TweenPtr tween, Callback callback);
  void Extend(float end);
  std::shared_ptr<Sequence> Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  static float Span(const Tween& t);

  std::vector<Item> _items;  // sorted by start, then order
  float _appendAt = 0.0f;
  float _lastStart = 0.0f;
  float _cursor = -1.0f;  // last evaluated local time; -1 before the first
  int _nextOrder = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
