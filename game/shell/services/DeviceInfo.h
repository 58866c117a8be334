#pragma once
// The shape of the screen, for layouts that adapt to it, and whether the game runs as a
// desktop development build.

namespace engine {
class Engine;
}

namespace game {

class DeviceInfo {
 public:
  enum class DeviceType { iPad = 0, Normal = 1, AndroidNarrow = 2, iPhoneX = 3, SuperNarrow = 4 };

  // The type of the engine's current display.
  static DeviceType CurrentDevice(engine::Engine& engine);
  // By height / width, open intervals: (1.3, 1.4) iPad, (1.7, 1.8) Normal, (1.8, 2.1)
  // AndroidNarrow, (2.1, 2.2) iPhoneX, above 2.2 SuperNarrow, anything else Normal.
  static DeviceType Classify(float width, float height);
  // True on the desktop builds (Windows, macOS, Linux), where the phone-only inputs have
  // keyboard substitutes; false on a phone.
  static bool IsEditor();
};

const char* DeviceTypeName(DeviceInfo::DeviceType type);

}  // namespace game
