/*
 * Turns the spinner a little each frame and shows or hides the panel for code that waits on a
 * request.
 */
#include "reward/redeem/WaitingPanel.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace reward {

void WaitingPanel::Register(engine::TypeBuilder<WaitingPanel>& t) {
  t.Base<ui::UIPanel>();
}

// Scaled by frame time, so the speed does not depend on the frame rate: a 0.02 s frame turns 200 *
// 0.02 = 4 degrees.
void WaitingPanel::Update() {
  // Clockwise: negative about the view axis.
  if (engine::Image* spin = SpinImg())
    spin->GetTransform().Rotate(-kDegreesPerSecond * GetTime().DeltaTime());
}

void ShowWaiting(bool shown) {
  // Just MissingPanelError is swallowed; other exceptions still reach the caller.
  try {
    if (shown)
      WaitingPanel::ShowPanel();
    else
      WaitingPanel::HidePanel();
  } catch (const ui::MissingPanelError&) {
  }
}

}  // namespace reward
