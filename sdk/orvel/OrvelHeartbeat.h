#pragma once
// The heartbeat: "heartbeat" events at 0, 10, 30, 70, 150, 310 and 630 s of game time, then
// every 300 s. The waits are a routine on the runner (the facade), so they pause with the game.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace OrvelNS {

class OrvelHeartbeat {
 public:
  static OrvelHeartbeat instance;

  int nextInterval = 10;
  int interval = 10;
  int maxInterval = 300;
  engine::Handle<engine::Component> runner;

  // Start-up: next interval = half the base interval, then the first heartbeat now.
  void Start(engine::Component& runner);
  // Sends one heartbeat and schedules the next, for ever.
  void SendHeartbeat();

 private:
  engine::Routine Loop();
};

}  // namespace OrvelNS
