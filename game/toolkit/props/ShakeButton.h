#pragma once
// A wiggle that draws the eye to a button, forever: grow to scaleTo, rock about z between
// -rotAng and +rotAng, settle, shrink back, rest a second, again. On a keyboard S stops it
// (rotation and scale reset) and R starts it again.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Sequence;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ShakeButton : public engine::Component {
 public:
  float rotAng = 7.0f;  // degrees
  float rotDur = 0.1f;
  float scaleTo = 1.1f;
  bool isEnableAutoShake = true;

  void StartShake();
  void StopShake();
  bool IsShaking() const;
  // One pass of the loop, in seconds.
  float LoopDuration() const { return 0.3f + 6.0f * rotDur + 0.1f + 1.0f; }

  std::string TypeName() const override { return "ShakeButton"; }
  static void Register(engine::TypeBuilder<ShakeButton>& t);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Sequence> _sequence;
};

}  // namespace game
