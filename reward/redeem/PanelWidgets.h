#pragma once
// Small helpers the redeem panels share for widgets that may be missing from a layout (the
// binding has logged that already).

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace reward {

template <class T>
void ShowWidget(T* widget, bool shown) {
  if (widget) widget->GetGameObject().SetActive(shown);
}

inline void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

inline void SetSprite(engine::Image* image, const std::string& sprite) {
  if (image && !sprite.empty()) image->sprite = sprite;
}

// Entry `index` of a style table, or the last one when the table is shorter; empty for none.
template <class V>
V StyleEntry(const std::vector<V>& table, size_t index, V fallback = {}) {
  if (table.empty()) return fallback;
  return table[index < table.size() ? index : table.size() - 1];
}

// Binds `handler` of the panel to the button's click through a handle, so a click after the
// panel is gone does nothing.
template <class P>
void OnClick(engine::Button* button, P* panel, void (P::*handler)()) {
  if (!button) return;
  engine::Handle<P> self(panel);
  button->onClick.AddListener([self, handler] {
    if (P* p = self.Get()) (p->*handler)();
  });
}

}  // namespace reward
