// Raycasts and pointer events: topmost target, raycast flags, canvas groups, masks, the drag
// threshold and bubbling.

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Builds small overlapping trees on the fixture's canvas, sends taps and drags through the test
// driver, and checks which object the event system picks and what that object is told. Points are
// written in canvas units and pass through Screen, which halves them, flips y and adds the
// window's centre. HitName questions the raycaster directly, while Probe turns delivered events
// into strings so that their order can be compared as one list. The button tests go on from there
// to click counts, selection and tint.
class EventSystemTest : public UiFixture {
 protected:
  std::string HitName(Vector2 canvasPoint) {
    auto hit = events->Raycast(Screen(canvasPoint));
    return hit ? hit->gameObject->Name() : std::string("none");
  }
  // Records the events an object receives, in order.
  EventTrigger* Probe(GameObject* go, std::vector<std::string>& log) {
    auto* t = go->AddComponent<EventTrigger>();
    // The listeners copy the name because `n` ends with this call, but they refer to the caller's
    // log, which must outlive the events sent after it.
    const std::string n = go->Name();
    t->onPointerEnter.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":enter"); });
    t->onPointerExit.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":exit"); });
    t->onPointerDown.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":down"); });
    t->onPointerUp.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":up"); });
    t->onPointerClick.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":click"); });
    t->onBeginDrag.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":begin"); });
    t->onDrag.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":drag"); });
    t->onEndDrag.AddListener([&log, n](PointerEventData&) { log.push_back(n + ":end"); });
    return t;
  }
};

TEST_F(EventSystemTest, RaycastPicksTheTopmostTargetAndSkipsOthers) {
  UiImage("Back", {0, 0}, {400, 400});
  UiImage("Front", {0, 0}, {200, 200});
  Image* off = UiImage("NoRaycast", {0, 0}, {100, 100});
  off->raycastTarget = false;
  EXPECT_EQ(HitName({0, 0}), "Front");   // NoRaycast is on top but does not take rays
  EXPECT_EQ(HitName({150, 0}), "Back");  // outside Front
  EXPECT_EQ(HitName({300, 0}), "none");
  EXPECT_FALSE(events->IsPointerOverUI(Screen({300, 0})));

  auto all = events->RaycastAll(Screen({0, 0}));
  // NoRaycast is left out of the full list too, not just passed over as the first hit. The list
  // runs from the top down, so Back comes last.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].gameObject->Name(), "Back");

  off->GetGameObject().GetTransform().SetAsFirstSibling();  // order is by hierarchy
  // The order is now Front, NoRaycast, Back. The last sibling is on top, so Back wins although
  // Front won before.
  d.engine.FindByName("Front")->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(HitName({0, 0}), "Back");
  d.engine.FindByName("Back")->SetActive(false);
  EXPECT_EQ(HitName({0, 0}), "Front");
}

TEST_F(EventSystemTest, CanvasGroupsAndMasksGateRaycasts) {
  UiImage("Floor", {0, 0}, {800, 800});
  // Panel has no image and cannot be hit itself; its group acts on the rays through Inside, its
  // child.
  GameObject* panel = Ui("Panel", {0, 0}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  UiImage("Inside", {0, 0}, {300, 300}, panel);
  EXPECT_EQ(HitName({0, 0}), "Inside");
  group->blocksRaycasts = false;
  EXPECT_EQ(HitName({0, 0}), "Floor");
  group->blocksRaycasts = true;
  group->alpha = 0.0f;  // invisible still blocks, as a faded-out backdrop does
  EXPECT_EQ(HitName({0, 0}), "Inside");

  // A mask clips its children to its own rect for rays as well as for drawing.
  GameObject* view = Ui("View", {0, 300}, {200, 100});
  view->AddComponent<RectMask>();
  // Long spans x from -300 to 300, but View only from -100 to 100. So x = 50 lies in both, and x =
  // 250 lies in Long alone.
  UiImage("Long", {0, 0}, {600, 100}, view);
  EXPECT_EQ(HitName({50, 300}), "Long");
  EXPECT_EQ(HitName({250, 300}), "Floor");  // Long reaches here, the mask does not
}

TEST_F(EventSystemTest, ClickBubblesToTheNearestHandlerAndNotPastIt) {
  std::vector<std::string> log;
  GameObject* card = &UiImage("Card", {0, 0}, {400, 400})->GetGameObject();
  // Icon takes the ray but has no probe, so the press must climb one parent to reach Card. Canvas
  // is probed as well, to show a press that climbs too far.
  UiImage("Icon", {0, 0}, {100, 100}, card);
  Probe(card, log);
  Probe(canvasObject, log);
  d.Tap(Screen({0, 0}));
  // Enter reaches every object on the way in (outermost first); down, up and click stop at
  // the nearest handler.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Canvas:enter", "Card:enter", "Card:down", "Card:up", "Card:click"}));
}

TEST_F(EventSystemTest, DragBelowThresholdClicksAboveItDragsInOrder) {
  std::vector<std::string> log;
  GameObject* pad = &UiImage("Pad", {0, 0}, {600, 600})->GetGameObject();
  Probe(pad, log);
  // The threshold is in window pixels, and so are the offsets added to Screen below: 9 px are 18
  // canvas units.
  events->pixelDragThreshold = 10;

  d.Drag(Screen({0, 0}), Screen({0, 0}) + Vector2{9, 0}, 3);  // 9 px: still a click
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:enter", "Pad:down", "Pad:up", "Pad:click"}));

  log.clear();
  // Four moves give four drags, so the first move, at exactly 10 px, both begins the drag and
  // counts as its first step. There is no second enter because the pointer has stayed within Pad,
  // which reaches 150 px from its centre.
  d.Drag(Screen({0, 0}), Screen({0, 0}) + Vector2{40, 0}, 4);  // moves of 10 px each
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:drag",
                                           "Pad:drag", "Pad:up", "Pad:end"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractable) {
  Image* img = UiImage("Button", {0, 0}, {200, 100});
  auto* button = img->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  d.Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &button->GetGameObject());

  button->interactable = false;
  d.Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);

  button->interactable = true;
  // The group sits on the canvas, an ancestor of the button, so the lock has to be inherited.
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  d.Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  group->interactable = true;

  // Pressed on the button, released elsewhere: no click.
  d.PointerDown(Screen({0, 0}));
  d.StepFrame();
  d.PointerUp(Screen({300, 300}));
  d.StepFrame();
  EXPECT_EQ(clicks, 1);
  // The abandoned press must leave nothing behind that would swallow the next click.
  d.Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 2);

  // A click on nothing selectable clears the selection.
  d.Tap(Screen({400, 800}));
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, ButtonTintFollowsHoverPressAndDisabled) {
  Image* img = UiImage("Button", {0, 0}, {200, 100});
  auto* button = img->GetGameObject().AddComponent<Button>();
  button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  d.PointerDown(Screen({0, 0}));
  d.StepFrame();
  EXPECT_EQ(img->stateTint, Color(0.5f, 0.5f, 0.5f, 1));
  d.PointerUp(Screen({0, 0}));
  d.StepFrame();
  // The pointer still rests on the button after the release, so it returns to the highlighted
  // colour and not to the normal one.
  EXPECT_EQ(img->stateTint, button->colors.highlightedColor);
  button->interactable = false;
  d.StepFrame();
  EXPECT_EQ(img->stateTint, button->colors.disabledColor);
}

TEST_F(EventSystemTest, HandlerDestroyingItsObjectMidEventIsSafe) {
  Image* img = UiImage("Once", {0, 0}, {200, 100});
  auto* button = img->GetGameObject().AddComponent<Button>();
  int clicks = 0;
  // The handle turns false once the object is gone, where a raw pointer would dangle.
  Handle<GameObject> go(&img->GetGameObject());
  button->onClick.AddListener([&] {
    ++clicks;
    // The object goes away while its own click is still being delivered. The second tap then finds
    // no button, and the count stays at 1.
    d.engine.Destroy(go.Get());
  });
  d.Tap(Screen({0, 0}));
  d.Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(go);
}

}  // namespace
}  // namespace engine::testing
