#pragma once
// Shake the phone: every frame the device's sideways acceleration is beyond ±0.5 g counts one
// strong-tilt frame (they need not follow each other); after `shakeNum` (50) of them the
// component stops listening, raises `events` once and waits for MoveObjectInY, which flips
// `goList`, slides `move` to local y `destination` (0.4 s) and plays the success haptic.
// SetConditionTrue lets a scene button stand in for the shake. On a desktop K (hold) shakes.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/scene/Event.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ShakeCheck : public engine::Component {
 public:
  static constexpr float kStrongTiltG = 0.5f;
  static constexpr float kMoveSeconds = 0.4f;

  engine::Event<> events;
  std::vector<engine::Handle<engine::GameObject>> goList;
  engine::Handle<engine::GameObject> move;  // optional
  float destination = 0.0f;                 // local y of `move`
  int shakeNum = 50;
  bool flag = true;        // still listening
  bool condition = false;  // a detection waits for MoveObjectInY

  void SetConditionTrue();
  void MoveObjectInY();
  void ConvertAction();

  std::string TypeName() const override { return "ShakeCheck"; }
  static void Register(engine::TypeBuilder<ShakeCheck>& t);

 protected:
  void Update() override;
};

}  // namespace game
