#pragma once
// Swipe puzzles with a budget: each swipe reported (OnSwipe) is consumed by one FadeColor or
// ToLength. FadeColor spends 5 of `swipeNum` per swipe and fades `disappear` (alpha
// swipeNum / tolalSwipeNum on every multiple of 10): 30 swipes from 200. ToLength spends 7 per
// swipe, lifts `move` by 5 and the given rectangle by 3 world units and stretches it by 0.05:
// 22 swipes from 200. When the budget is down to 50: success haptic, `disappear` hidden,
// `appear` shown. Bind a QuickSwipe's onSwipe to OnSwipe and then to the consumer.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class SwipeAction : public engine::Component {
 public:
  static constexpr float kDoneAt = 50.0f;

  engine::Handle<engine::GameObject> disappear;
  engine::Handle<engine::GameObject> appear;  // optional for FadeColor
  engine::Handle<engine::GameObject> move;
  float swipeNum = 200.0f;
  float tolalSwipeNum = 200.0f;
  bool isSwipe = false;

  void OnSwipe() { isSwipe = true; }
  void FadeColor();
  void ToLength(engine::GameObject* image);

  std::string TypeName() const override { return "SwipeAction"; }
  static void Register(engine::TypeBuilder<SwipeAction>& t);

 private:
  // Whether a pending swipe may be spent; consumes it.
  bool TakeSwipe();
  void Finish();

  bool _loggedNoImage = false;
};

}  // namespace game
