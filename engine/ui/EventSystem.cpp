/*
 * Turns raw pointer input into handler calls on scene objects. Each frame with pointer input lays
 * out the canvases once, then processes the events in order; a down, move or up raycasts the UI,
 * updates the hover and advances the state kept per pointer id. The press fixes the press target
 * and the drag target, which later moves and the release reuse. Targets are held as handles and
 * fetched again between callbacks, because a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Collects components in their order on the object, matching the interface by dynamic_cast; an
// inactive object yields none.
template <class H>
std::vector<H*> HandlersOn(const GameObject& go) {
  std::vector<H*> out;
  if (!go.ActiveInHierarchy()) return out;
  for (const auto& c : go.Components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->Enabled()) out.push_back(h);
  return out;
}

// The nearest object from `go` up that handles H.
template <class H>
GameObject* FindHandler(GameObject* go) {
  // A null start falls straight through to null, so callers can pass the result of a missed
  // raycast.
  for (; go; go = go->Parent())
    if (!HandlersOn<H>(*go).empty()) return go;
  return nullptr;
}

// Calls every H on `go`; each call re-checks the object, since a handler may destroy or
// deactivate it.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
  if (!go) return false;
  Handle<GameObject> keep(go);
  // The list is fixed before the first call, so a component added by a handler is not called for
  // this event.
  auto handlers = HandlersOn<H>(*go);
  for (H* h : handlers) {
    if (!keep) break;
    // One failing handler must not swallow the rest of the frame's pointer events.
    try {
      f(*h);
    } catch (const std::exception& e) {
      Log::Error("UI event handler on '" + go->Path() + "' threw: " + e.what());
    }
  }
  // True means handlers were present, even if one threw.
  return !handlers.empty();
}

std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (; go; go = go->Parent()) out.push_back(go);
  return out;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : _engine(engine) {
  _hook =
      engine
          .AddHook(FramePhase::InputEvents,
                   [this](Engine& e) {
                     bool any =
                         std::any_of(e.FrameInput().begin(), e.FrameInput().end(), [](const InputEvent& ev) {
                           return ev.type == InputEventType::PointerDown ||
                                  ev.type == InputEventType::PointerMove ||
                                  ev.type == InputEventType::PointerUp || ev.type == InputEventType::Wheel;
                         });
                     // Frames without pointer input skip the layout pass.
                     if (!any) return;
                     // Layout comes first so that the raycasts test against up-to-date rectangles.
                     LayoutCanvases(e);
                     for (const InputEvent& ev : e.FrameInput()) Process(ev);
                   })
          .id;
}

EventSystem::~EventSystem() {
  if (_hook) _engine.RemoveHook(HookId{_hook});
}

EventSystem& EventSystem::Install(Engine& engine) {
  if (auto* es = engine.GetSubsystem<EventSystem>()) return *es;
  return engine.AddSubsystem<EventSystem>(engine);
}

EventSystem* EventSystem::Of(Engine& engine) {
  return engine.GetSubsystem<EventSystem>();
}

// Walks the draw list backwards, because what is drawn last lies on top. The clip and mask shape
// are tested in window pixels, while the graphic's own HitTest needs the point in its local space.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
  std::vector<RaycastResult> hits;
  auto items = BuildUiDrawList(_engine);
  for (int i = int(items.size()) - 1; i >= 0; --i) {
    const UiDrawItem& item = items[size_t(i)];
    Graphic* g = item.graphic;
    if (!g->raycastTarget || !item.blocksRaycasts) continue;
    if (item.clipped && !item.clip.Contains(screen)) continue;
    if (item.shape && !ShapeContains(*item.shape, screen)) continue;
    // The inverse below divides by the determinant, which is 0 for a graphic scaled to 0 on an
    // axis.
    if (std::fabs(item.toScreen.Determinant()) < 1e-9f) continue;  // scaled to nothing
    Vector2 local = item.toScreen.Inverse().TransformPoint(screen);
    if (!g->HitTest(local)) continue;
    hits.push_back({Handle<GameObject>(&g->GetGameObject()), Handle<Graphic>(g), screen, i});
  }
  return hits;
}

std::optional<RaycastResult> EventSystem::Raycast(Vector2 screen) const {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// Raycasts afresh at the stored position, so the answer follows UI that has moved since the last
// pointer event.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && IsPointerOverUI(it->second.position);
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = _selected.Get();
  if (old == object) return;
  // Stored before the callbacks, so OnDeselect already sees the new selection.
  _selected = Handle<GameObject>(object);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // If OnDeselect selected something else or destroyed the object, that outcome stands and
  // OnSelect is skipped.
  if (object && _selected.Get() == object)
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Map references stay valid when other pointers are inserted, so callers can hold the result while
// handlers run.
PointerEventData& EventSystem::PointerFor(int id) {
  auto [it, fresh] = _pointers.try_emplace(id);
  if (fresh) it->second.pointerId = id;
  return it->second;
}

void EventSystem::Process(const InputEvent& ev) {
  switch (ev.type) {
    case InputEventType::PointerDown: {
      auto& p = PointerFor(ev.fingerId);
      p.delta = ev.position - p.position;
      p.position = ev.position;
      HandleDown(p);
      break;
    }
    case InputEventType::PointerMove: {
      auto& p = PointerFor(ev.fingerId);
      p.delta = ev.position - p.position;
      p.position = ev.position;
      HandleMove(p);
      break;
    }
    case InputEventType::PointerUp: {
      auto& p = PointerFor(ev.fingerId);
      p.delta = ev.position - p.position;
      p.position = ev.position;
      HandleUp(p);
      // The mouse keeps its entry after release, since it still hovers and the wheel case needs
      // its position.
      if (ev.fingerId != InputEvent::kMouseFinger) {
        // A lifted finger leaves everything it was over.
        UpdateHover(p, nullptr);
        _pointers.erase(ev.fingerId);
      }
      break;
    }
    case InputEventType::Wheel: {
      auto& p = PointerFor(InputEvent::kMouseFinger);
      p.scrollDelta = ev.wheel;
      auto hit = Raycast(p.position);
      GameObject* target = FindHandler<IScrollHandler>(hit ? hit->gameObject.Get() : nullptr);
      Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p); });
      // The scroll amount belongs to this event only; later callbacks for the pointer see zero.
      p.scrollDelta = {};
      break;
    }
    default:
      break;
  }
}

// Chains run from the object up to the root, and only the parts that differ get calls. Moving from
// panel/a to panel/b exits a, enters b and leaves panel alone. Unlike the other events, this one
// goes to every object in the differing part, not just the nearest handler.
void EventSystem::UpdateHover(PointerEventData& p, GameObject* hit) {
  GameObject* old = p.pointerEnter.Get();
  if (old == hit) return;
  auto oldChain = Chain(old), newChain = Chain(hit);
  p.pointerEnter = Handle<GameObject>(hit);
  for (GameObject* go : oldChain) {
    // Everything above the first shared ancestor is shared too, so the exits can stop here.
    if (std::find(newChain.begin(), newChain.end(), go) != newChain.end()) break;
    Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
  }
  // Reverse order enters parents before their children.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (std::find(oldChain.begin(), oldChain.end(), *it) != oldChain.end()) continue;
    Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
  }
}

void EventSystem::HandleDown(PointerEventData& p) {
  auto hit = Raycast(p.position);
  GameObject* go = hit ? hit->gameObject.Get() : nullptr;
  p.pointerCurrentRaycast = hit.value_or(RaycastResult{});
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  UpdateHover(p, go);
  p.pressed = true;
  p.dragging = false;
  p.eligibleForClick = true;
  // Reset ahead of the handlers, so OnInitializePotentialDrag can turn it off for this press.
  p.useDragThreshold = true;
  p.pressPosition = p.position;

  // Selection follows the press: the nearest selectable under it, or nothing.
  GameObject* selectable = FindHandler<ISelectHandler>(go);
  if (selectable) {
    // A non-interactable Selectable clears the selection; a handler object without a Selectable is
    // still selected.
    auto* s = selectable->GetComponent<Selectable>();
    if (s && !s->IsInteractable()) selectable = nullptr;
  }
  SetSelectedGameObject(selectable);

  // An object handling the down takes the press; failing that, the nearest click handler does, so
  // that it can still be clicked.
  GameObject* press = FindHandler<IPointerDownHandler>(go);
  if (press)
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  else
    press = FindHandler<IPointerClickHandler>(go);
  // Counted at the press but timed from the last completed click: with the 0.3 default, a click at
  // 1.0 s and a press on the same object at 1.2 s give 2, while a press at 1.4 s starts again at
  // 1.
  double now = _engine.GetTime().RealtimeSinceStartup();
  if (press && press == p.lastClicked.Get() && now - p.clickTime < doubleClickTime)
    ++p.clickCount;
  else
    p.clickCount = 1;
  p.pointerPress = Handle<GameObject>(press);
  p.rawPointerPress = Handle<GameObject>(go);

  // Chosen once here, so the drag continues on this object even when the pointer leaves it.
  GameObject* drag = FindHandler<IDragHandler>(go);
  p.pointerDrag = Handle<GameObject>(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::HandleMove(PointerEventData& p) {
  auto hit = Raycast(p.position);
  p.pointerCurrentRaycast = hit.value_or(RaycastResult{});
  UpdateHover(p, hit ? hit->gameObject.Get() : nullptr);
  // An unpressed pointer only updates the hover.
  if (!p.pressed) return;
  GameObject* drag = p.pointerDrag.Get();
  if (!drag) return;
  if (!p.dragging) {
    float moved = Vector2::Distance(p.position, p.pressPosition);
    // Reaching the threshold is enough: at 10, moving from (100, 100) to (106, 108) is exactly 10
    // pixels and begins the drag.
    if (p.useDragThreshold && moved < float(pixelDragThreshold)) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    p.dragging = true;
    p.eligibleForClick = false;
    // A press taken by another object (a button inside a scroll view) is released: the drag
    // wins.
    if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      // Cleared so that the release does not send this object a second OnPointerUp.
      p.pointerPress.Reset();
    }
  }
  // Fetched again because the begin-drag or up handlers may have destroyed the target; the move
  // that begins a drag also delivers its first OnDrag.
  if ((drag = p.pointerDrag.Get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::HandleUp(PointerEventData& p) {
  // A release without a matching press is ignored.
  if (!p.pressed) return;
  auto hit = Raycast(p.position);
  // Held as a handle because the callbacks below may destroy the object before the final hover
  // update.
  Handle<GameObject> under = hit ? hit->gameObject : Handle<GameObject>();
  p.pointerCurrentRaycast = hit.value_or(RaycastResult{});
  GameObject* press = p.pointerPress.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  // Pressing one button and releasing over another sends the up to the first and clicks neither.
  GameObject* clickHandler = FindHandler<IPointerClickHandler>(under.Get());
  if (press && p.eligibleForClick && press == clickHandler) {
    p.clickTime = _engine.GetTime().RealtimeSinceStartup();
    p.lastClicked = Handle<GameObject>(clickHandler);
    Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  }
  // Only a drag that actually began gets an end, after the up and any click.
  if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  // Cleared after the callbacks, which therefore still see the press and drag they belong to.
  p.pressed = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.pointerDrag.Reset();
  p.rawPointerPress.Reset();
  UpdateHover(p, under.Get());
}

}  // namespace engine
