#pragma once
// Swipe the right way. A swipe whose x is below 0.1 passes: the icon slides to `maxAPos`, the
// tip goes and the icon fades, then success. Above 0.1 fails: the icon slides to the middle
// and on to `minAPos`, then the wrong mark shows for 0.2 s (timer) and a new swipe is judged.
// Exactly 0.1 does nothing. Only one swipe is judged at a time.

#include "engine/core/Handle.h"
#include "engine/input/Gesture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelScript.h"

namespace game {

class Level_B34 : public LevelScript {
 public:
  static constexpr float kThreshold = 0.1f;
  static constexpr float kSlideSeconds = 0.2f;
  static constexpr float kWrongSeconds = 0.2f;

  ObjectRef wrong;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> tips;
  float maxAPos = 0.0f;
  float minAPos = 0.0f;
  bool _isOk = false;
  bool isSwipeEnd = false;

  void _onSwipe(const engine::Gesture& gesture);
  // The judgement of a swipe whose vector has this x.
  void Judge(float x);
  void Wrong();

  static void Register(engine::TypeBuilder<Level_B34>& t);
  std::string TypeName() const override { return "Level_B34"; }

 private:
  void Pass();
  void Fail();
};

}  // namespace game
