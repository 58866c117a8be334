#pragma once
// A tap-driven value puzzle: scene buttons step a counter shown in `num`, or set the four digits
// of a clock in `numTexts`, and a confirm button asks whether the value is the right one. The
// counter is right exactly when a step has just brought it to 11 (ToChangeNum) or to 3
// (ToAddNum, ToSubNum); the clock is right when it shows the device time on a 12-hour dial.
// A right answer confirms once: it vibrates with the success haptic and flips the shown state
// of every object of `goList`; any later confirmation counts as wrong.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ClickAction : public engine::Component {
 public:
  static constexpr float kWrongShownSeconds = 0.3f;

  engine::Handle<engine::GameObject> wrong;  // optional
  std::vector<engine::Handle<engine::GameObject>> goList;
  engine::Handle<engine::Text> num;  // optional
  // Hour tens, hour units, minute tens, minute units.
  std::vector<engine::Handle<engine::Text>> numTexts;
  bool isCorrect = false;
  bool flag = false;

  void ToChangeNum();
  void ToAddNum();
  void ToSubNum();
  void ToCorrect() { isCorrect = true; }
  void ToCheckTime();
  void ToConvertAction();
  void Wrong();

  std::string TypeName() const override { return "ClickAction"; }
  static void Register(engine::TypeBuilder<ClickAction>& t);

 protected:
  void Awake() override;

 private:
  // The counter's value, false when there is no label or it does not hold an integer.
  bool ReadNum(int& value) const;
  void WriteNum(int value);
};

}  // namespace game
