#pragma once
// What the level flow asks of the main game controller. The controller implements this and
// registers itself at creation; until one is registered (or after its object is gone) the
// calls are logged and dropped.

#include "engine/core/Handle.h"

namespace game {

class IOrgUIManager {
 public:
  virtual ~IOrgUIManager() = default;
  virtual void ShowFireworks() = 0;
  virtual void ShowGamePassPanel() = 0;

  // `owner` is the controller's own object or component: once it is destroyed the registration
  // reads empty, so a stale controller is never called.
  static void SetInstance(IOrgUIManager* controller, engine::ObjectHandle owner);
  // The registered controller, or null.
  static IOrgUIManager* instance();

  // Forward to the registered controller, or log that there is none.
  static void CallShowFireworks();
  static void CallShowGamePassPanel();
};

}  // namespace game
