#pragma once
// Runs routines queued from any thread on the main thread: a component (added by the facade to
// its own object) that starts, in its Update, every routine queued since the last frame. The
// routines belong to this component, so they end with the facade's object.

#include <functional>

#include "engine/core/Component.h"

namespace OrvelNS {

class MainThreadRoutineDispatcher : public engine::Component {
 public:
  // From any thread: `make` runs on the main thread in the live dispatcher's next Update and the
  // routine it returns starts there. False (nothing queued) when no dispatcher is alive.
  static bool Enqueue(std::function<engine::Routine()> make);
  static bool Alive();

  std::string TypeName() const override { return "MainThreadRoutineDispatcher"; }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

}  // namespace OrvelNS
