/*
 * Recomputes the open dialogs from the object tree after each frame's updates, so panels need not
 * report opening or closing. Apply first goes through the groups it already knows, which makes a
 * panel visible again once it is on top or closed, and then hides the open panels below the last
 * one. A group is added when a panel is first covered.
 */
#include "ui/ModalStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace ui {

namespace {

bool IsModal(const engine::GameObject& go) {
  return go.FindChild("Black") != nullptr;
}

bool IsOpen(const engine::GameObject& go) {
  const engine::GameObject* black = go.FindChild("Black");
  return go.ActiveSelf() && black && black->ActiveSelf();
}

}  // namespace

void ModalStack::Register(engine::TypeBuilder<ModalStack>&) {}

std::vector<engine::GameObject*> ModalStack::OpenModals() const {
  std::vector<engine::GameObject*> open;
  for (const auto& child : GetGameObject().Children()) {
    if (IsModal(*child)) {
      if (IsOpen(*child)) open.push_back(child.get());
      // A modal panel's own children are not searched, even when it is closed.
      continue;
    }
    if (!child->ActiveSelf()) continue;
    for (const auto& inner : child->Children())
      if (IsModal(*inner) && IsOpen(*inner)) open.push_back(inner.get());
  }
  return open;
}

// Reuses the panel's remembered group while both handles are alive, and otherwise adds one and
// remembers it.
engine::CanvasGroup& ModalStack::GroupOf(engine::GameObject& panel) {
  for (Hidden& h : _groups)
    if (h.panel.Get() == &panel && h.group.Get()) return *h.group.Get();
  auto* group = panel.AddComponent<engine::CanvasGroup>();
  _groups.push_back({engine::Handle<engine::GameObject>(&panel), engine::Handle<engine::CanvasGroup>(group)});
  return *group;
}

void ModalStack::Apply() {
  const std::vector<engine::GameObject*> open = OpenModals();
  for (Hidden& h : _groups) {
    engine::GameObject* panel = h.panel.Get();
    engine::CanvasGroup* group = h.group.Get();
    if (!panel || !group) continue;
    // back() is reached only after the panel was found, so the list cannot be empty there.
    const bool beneath = std::find(open.begin(), open.end(), panel) != open.end() && panel != open.back();
    group->alpha = beneath ? 0.0f : 1.0f;
    group->blocksRaycasts = !beneath;
  }
  // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty list. With three
  // open, indexes 0 and 1 are hidden.
  for (size_t i = 0; i + 1 < open.size(); ++i) {
    engine::CanvasGroup& group = GroupOf(*open[i]);
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
  }
}

void ModalStack::LateUpdate() {
  Apply();
}

}  // namespace ui
