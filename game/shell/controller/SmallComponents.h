#pragma once
// Small components of the game shell: the merge panel's close hook, the time-limited ad button,
// the timer helper tied to an owner, the gesture UI-compatibility switch, the demo scene
// loader and button list, the store review request, and the developer screenshot key.

#include "engine/ui/Image.h"
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerService.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// Enters the next level whenever its object is deactivated (the merge panel closing).
class MergePanel : public engine::Component {
 public:
  static void Register(engine::TypeBuilder<MergePanel>& t);
  std::string TypeName() const override { return "MergePanel"; }

 protected:
  void OnDisable() override;
};

// A button with a countdown image; its tap does nothing (the controller only records where it
// starts).
class ADTimeLimitBtn : public engine::Component {
 public:
  float timeDuration = 20.0f;
  engine::Handle<engine::Image> fillImage;
  void OnClick() {}
  static void Register(engine::TypeBuilder<ADTimeLimitBtn>& t);
  std::string TypeName() const override { return "ADTimeLimitBtn"; }
};

struct TimerExtensions {
  // A timer that stops when `owner` is destroyed. `onUpdate`, when set, is told the seconds
  // elapsed in each frame the timer runs.
  static engine::TimerId AttachTimer(engine::Component& owner, float duration, std::function<void()> onComplete,
                                     std::function<void(float)> onUpdate = nullptr, bool isLooped = false,
                                     bool useRealTime = false);
};

struct UICompatibility {
  // Whether gestures that start over UI elements are reported.
  static void SetCompatibility(bool on);
};

struct LoadExamples {
  static void LoadExample(const std::string& name);
};

struct SmallButton {
  std::string name;
  std::function<void()> action;
};

struct iOSReviewRequest {
  static void Request() {}
};

// The settings panel's version line: "Version {0}" in the player's language, filled with the
// build version (the one `game --version` prints).
class VersionLabel : public engine::Component {
 public:
  static void Register(engine::TypeBuilder<VersionLabel>& t);
  std::string TypeName() const override { return "VersionLabel"; }

 protected:
  void OnEnable() override;
};

// Developer aid: P freezes game time and saves a screenshot into
// "<product> <width>x<height>/" under the data folder.
class Test : public engine::Component {
 public:
  std::string productName = "trickpuzzle";
  static void Register(engine::TypeBuilder<Test>& t);
  std::string TypeName() const override { return "Test"; }

 protected:
  void Update() override;
};

}  // namespace game
