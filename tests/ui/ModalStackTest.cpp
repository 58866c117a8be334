// Stacked modal panels: only the topmost open one shows; the ones beneath come back when it goes.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TestDriver.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiComponents.h"
#include "ui/ModalStack.h"
#include "ui/PanelComponents.h"

namespace ui {
namespace {

// Checks ModalStack on a small canvas by opening and closing panels, stepping one frame and then
// reading each panel's opacity and the list of open modals. The fixture registers the component
// types before it creates the canvas and adds the stack to it. Panels are plain objects told apart
// by their children: those expected to count as modal have a "Black" child.
class ModalStackTest : public ::testing::Test {
 protected:
  ModalStackTest() : d(0.05) {
    engine::RegisterSceneComponents();
    engine::RegisterUiComponents();
    RegisterPanelComponents();
    canvas = d.engine.CreateGameObject("Canvas", nullptr, engine::TransformKind::Rect);
    stack = canvas->AddComponent<ModalStack>();
  }
  engine::GameObject* Panel(const char* name, engine::GameObject* parent, bool withBackdrop = true) {
    engine::GameObject* panel = d.engine.CreateGameObject(name, parent, engine::TransformKind::Rect);
    if (withBackdrop) d.engine.CreateGameObject("Black", panel, engine::TransformKind::Rect);
    d.engine.CreateGameObject("Ribbon", panel, engine::TransformKind::Rect);
    return panel;
  }
  // Multiplies the alphas of the object's own canvas groups, so an object without one counts as
  // fully visible.
  static float Alpha(const engine::GameObject& go) {
    float a = 1.0f;
    for (auto* g : go.GetComponents<engine::CanvasGroup>()) a *= g->alpha;
    return a;
  }

  engine::TestDriver d;
  engine::GameObject* canvas = nullptr;
  ModalStack* stack = nullptr;
};

TEST_F(ModalStackTest, OnlyTheTopmostOpenModalShowsAndTheOthersReturnWhenItCloses) {
  engine::GameObject* hud = Panel("HUD", canvas, false);
  engine::GameObject* hint = Panel("Hint", canvas);
  engine::GameObject* noKey = Panel("NoKey", canvas);
  engine::GameObject* layer = d.engine.CreateGameObject("Layer", canvas, engine::TransformKind::Rect);
  engine::GameObject* collect = Panel("Collect", layer);
  // Inactive for the first frame, so only the two panels directly on the canvas are open then.
  collect->SetActive(false);
  d.StepFrame();
  // The list runs from bottom to top: noKey was created after hint and covers it.
  EXPECT_EQ(stack->OpenModals(), (std::vector<engine::GameObject*>{hint, noKey}));
  EXPECT_EQ(Alpha(*hint), 0.0f);
  EXPECT_EQ(Alpha(*noKey), 1.0f);
  EXPECT_EQ(Alpha(*hud), 1.0f) << "not a modal panel";

  collect->SetActive(true);  // a panel of a layer, drawn above both
  d.StepFrame();
  EXPECT_EQ(Alpha(*noKey), 0.0f);
  EXPECT_EQ(Alpha(*collect), 1.0f);

  collect->SetActive(false);
  // The panel object itself stays active; losing the backdrop alone must take it off the stack and
  // bring hint back in the same frame.
  noKey->FindChild("Black")->SetActive(false);  // closing: its backdrop goes first
  d.StepFrame();
  EXPECT_EQ(Alpha(*hint), 1.0f);
  EXPECT_EQ(stack->OpenModals(), (std::vector<engine::GameObject*>{hint}));
}

}  // namespace
}  // namespace ui
