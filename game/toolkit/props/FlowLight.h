#pragma once
// A light that sweeps across an image again and again: it sets the float "_MoveTime" of the
// image's Material (added when missing; its "FlowLight" shader draws the band) from 0 to 1,
// speeding up as it goes, then rests pauseDur seconds before the next sweep.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/effects/Material.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class FlowLight : public engine::Component {
 public:
  static constexpr const char* kMoveTime = "_MoveTime";

  float init_speed = 1.0f;
  float speedUp = 0.5f;
  float pauseDur = 1.0f;

  void stopFlowLight();
  float MoveTime() const { return _timer; }
  bool IsPausing() const { return _isPause; }

  std::string TypeName() const override { return "FlowLight"; }
  static void Register(engine::TypeBuilder<FlowLight>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Publish();
  engine::Handle<engine::Material> _material;
  float _timer = 0.0f;
  float _speed = 1.0f;
  float _pauseTimer = 0.0f;
  bool _isStop = false;
  bool _isPause = false;
  bool _reported = false;
};

}  // namespace game
