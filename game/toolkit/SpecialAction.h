#pragma once
// Watches `conditions` and, once every one of them shows the shown state opposite to the one
// `conditions[0]` had at start, plays one canned reaction, once per lifetime, as a routine on
// this object (it stops when the object is deactivated or destroyed):
//   ToVibrator             success haptic; 1 s later `goList` flipped
//   ToMoveDisappear        `goList` in complete groups of five fly into `destination` (1 s,
//                          scaling to 0), 0.1 s apart; a trailing incomplete group stays;
//                          `destination` is hidden after the last start's 0.1 s wait
//   ToMoveDisappearSingle  `goList[0]` flies into `destination`; hidden 2 s after the start
//   ToLight                the RectMask on `goList[0]` is switched off (its content
//                          shows unclipped); 1 s later `goList[1]` is shown

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

enum class MethodName { ToVibrator = 0, ToMoveDisappear = 1, ToMoveDisappearSingle = 2, ToLight = 3 };
const char* MethodNameText(MethodName name);

class SpecialAction : public engine::Component {
 public:
  static constexpr int kGroup = 5;
  static constexpr float kFlySeconds = 1.0f;
  static constexpr float kStagger = 0.1f;

  std::vector<engine::Handle<engine::GameObject>> conditions;
  std::vector<engine::Handle<engine::GameObject>> goList;
  engine::Handle<engine::GameObject> destination;
  MethodName methodName = MethodName::ToVibrator;
  bool isActive = false;   // conditions[0]'s shown state at start
  bool isCorrect = false;  // the reaction has been started

  // Starts the reaction routine of that name on this object; false for an unknown name.
  bool StartReaction(const std::string& name);

  std::string TypeName() const override { return "SpecialAction"; }
  static void Register(engine::TypeBuilder<SpecialAction>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine ToVibrator();
  engine::Routine ToMoveDisappear();
  engine::Routine ToMoveDisappearSingle();
  engine::Routine ToLight();
  void Fly(engine::GameObject& go, engine::Vector3 to);

  bool _started = false;
  bool _loggedEmpty = false;
};

}  // namespace game
