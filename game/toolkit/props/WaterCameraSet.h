#pragma once
// On the camera of the water levels: at start, sets its orthographic size by the screen's
// device type — tabletSize on tablets, phoneSize on ordinary phones, narrowSize on narrow
// Android phones; other types keep the size they have.

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class WaterCameraSet : public engine::Component {
 public:
  float tabletSize = 1138.0f;
  float phoneSize = 853.0f;
  float narrowSize = 738.0f;

  std::string TypeName() const override { return "WaterCameraSet"; }
  static void Register(engine::TypeBuilder<WaterCameraSet>& t);

 protected:
  void Start() override;

 private:
  bool _reported = false;
};

}  // namespace game
