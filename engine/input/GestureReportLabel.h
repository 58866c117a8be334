#pragma once
// Shows the latest gesture reports in the Text on its object, newest first: one line per
// report with its kind, finger, window position and what was under the finger. A debugging
// aid for the sandbox and for anyone wiring gestures. TouchDown and Drag (every frame) are
// left out unless includeEveryFrame.

#include <deque>
#include <string>

#include "engine/input/GestureSystem.h"

namespace engine {

template <class T>
class TypeBuilder;

class GestureReportLabel : public Component {
 public:
  int maxLines = 10;
  bool includeEveryFrame = false;

  static std::string Describe(const Gesture& g);
  const std::deque<std::string>& Lines() const { return _lines; }
  std::string TypeName() const override { return "GestureReportLabel"; }
  static void Register(TypeBuilder<GestureReportLabel>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Add(const Gesture& g);
  SubscriptionId _subscription;
  std::deque<std::string> _lines;
};

}  // namespace engine
