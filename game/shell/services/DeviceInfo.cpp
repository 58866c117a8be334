/*
 * Sorts screens into device types by their height to width ratio, names those types, and tells
 * desktop builds from others at compile time.
 */
#include "game/shell/services/DeviceInfo.h"

#include "engine/render/Display.h"

namespace game {

// For example, 1080 x 1920 gives 1.78, Normal, and 1125 x 2436 gives 2.17, iPhoneX. A landscape
// size gives a ratio below 1 and falls through to Normal.
DeviceInfo::DeviceType DeviceInfo::Classify(float width, float height) {
  // Written as negated comparisons so that NaN is caught along with zero and negative sizes,
  // before the division.
  if (!(width > 0.0f) || !(height > 0.0f)) return DeviceType::Normal;
  const double r = static_cast<double>(height) / static_cast<double>(width);
  if (r > 1.3 && r < 1.4) return DeviceType::iPad;
  if (r > 1.7 && r < 1.8) return DeviceType::Normal;
  if (r > 1.8 && r < 2.1) return DeviceType::AndroidNarrow;
  if (r > 2.1 && r < 2.2) return DeviceType::iPhoneX;
  if (r > 2.2) return DeviceType::SuperNarrow;
  return DeviceType::Normal;
}

DeviceInfo::DeviceType DeviceInfo::CurrentDevice(engine::Engine& engine) {
  const engine::Vector2 size = engine::Display::Of(engine).Size();
  return Classify(size.x, size.y);
}

bool DeviceInfo::IsEditor() {
#if defined(__ANDROID__)
  // Tested first because Android compilers define __linux__ too.
  return false;
#elif defined(_WIN32) || defined(__APPLE__) || defined(__linux__)
  return true;
#else
  return false;
#endif
}

const char* DeviceTypeName(DeviceInfo::DeviceType type) {
  switch (type) {
    case DeviceInfo::DeviceType::iPad: return "iPad";
    case DeviceInfo::DeviceType::Normal: return "Normal";
    case DeviceInfo::DeviceType::AndroidNarrow: return "AndroidNarrow";
    case DeviceInfo::DeviceType::iPhoneX: return "iPhoneX";
    case DeviceInfo::DeviceType::SuperNarrow: return "SuperNarrow";
  }
  return "Normal";
}

}  // namespace game
