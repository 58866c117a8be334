#pragma once
// Hold a spot for a countdown: while a finger is on the spot (OnTouchOver, every frame) the
// seconds left tick down in `text`; lifting or sliding off (OnTouchExit) puts the count back to
// `longTime` but leaves the running second's timer as it is, so the first second of the next
// hold may be shorter. At 0 the answer is confirmed once: success haptic, `goList` flipped.
// Bind a QuickTouch's onTouchOver / onTouchExit on the spot to the two handlers.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LongTapAction : public engine::Component {
 public:
  int longTime = 3;                   // seconds to hold
  engine::Handle<engine::Text> text;  // optional: shows the seconds left
  std::vector<engine::Handle<engine::GameObject>> goList;
  bool isCorrect = false;
  float timer = 1.0f;  // seconds left in the current second
  int temp = 0;        // seconds left

  void OnTouchOver();
  void OnTouchExit();
  void ToConvertAction();

  std::string TypeName() const override { return "LongTapAction"; }
  static void Register(engine::TypeBuilder<LongTapAction>& t);

 protected:
  void Start() override;

 private:
  void Show(int seconds);
};

}  // namespace game
