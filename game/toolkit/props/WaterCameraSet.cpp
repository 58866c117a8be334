/*
 * Picks a size for the camera on the same object once, at start, from the device type that
 * DeviceInfo reports. A later change of the fields or the screen has no effect.
 */
#include "game/toolkit/props/WaterCameraSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/services/DeviceInfo.h"
#include "game/toolkit/props/PropsSupport.h"

namespace game {

void WaterCameraSet::Start() {
  engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
  if (!camera) {
    // The level goes on with this component idle; the flag keeps the warning to one.
    ReportSetupOnce(*this, _reported, "there is no Camera on the object");
    return;
  }
  switch (DeviceInfo::CurrentDevice(GetEngine())) {
    case DeviceInfo::DeviceType::iPad:
      camera->orthographicSize = tabletSize;
      break;
    case DeviceInfo::DeviceType::Normal:
      camera->orthographicSize = phoneSize;
      break;
    case DeviceInfo::DeviceType::AndroidNarrow:
      camera->orthographicSize = narrowSize;
      break;
    // Leaves the size saved in the scene for device types without a field here.
    default:
      break;
  }
}

void WaterCameraSet::Register(engine::TypeBuilder<WaterCameraSet>& t) {
  t.Field("tabletSize", &WaterCameraSet::tabletSize)
      .Field("phoneSize", &WaterCameraSet::phoneSize)
      .Field("narrowSize", &WaterCameraSet::narrowSize);
}

}  // namespace game
