/*
 * Keeps one cached UiParts per object slot. UiPartsOf finds the entry, Matches compares it with
 * the object's present components, and Rebuild sorts them by kind again when they differ.
 */
#include "engine/ui/UiParts.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

struct Entry {
  ObjectId owner;
  std::vector<ObjectId> components;  // what `parts` was built from, in order
  UiParts parts;
};

// Indexed by the object's slot; the generation in `owner` tells a reused slot apart.
std::vector<std::unique_ptr<Entry>>& Table() {
  // Entries sit behind unique_ptr so that growing the table moves only the pointers, and a
  // reference handed out for one object survives lookups of others.
  static std::vector<std::unique_ptr<Entry>> table;
  return table;
}

bool Matches(const Entry& e, const GameObject& go) {
  if (e.owner != go.Id()) return false;
  const auto& list = go.Components();
  // Must come before the loop, which indexes both lists with the same i.
  if (list.size() != e.components.size()) return false;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Id() != e.components[i]) return false;
  return true;
}

void Rebuild(Entry& e, const GameObject& go) {
  e.owner = go.Id();
  e.components.clear();
  e.parts = UiParts{};
  UiParts& p = e.parts;
  for (const auto& owned : go.Components()) {
    Component* c = owned.get();
    e.components.push_back(c->Id());
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      p.graphics.push_back(g);
      continue;
    }
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      p.groups.push_back(g);
      continue;
    }
    if (auto* l = dynamic_cast<LayoutGroup*>(c)) {
      p.layoutGroups.push_back(l);
      continue;
    }
    if (auto* m = dynamic_cast<RectMask*>(c)) {
      if (!p.rectMask) p.rectMask = m;
      // Tested inside the RectMask branch because an ImageMask passes that cast as well. With a
      // RectMask followed by an ImageMask, rectMask is the former and imageMask the latter.
      if (auto* im = dynamic_cast<ImageMask*>(c); im && !p.imageMask) p.imageMask = im;
      continue;
    }
    if (auto* cv = dynamic_cast<Canvas*>(c)) {
      if (!p.canvas) p.canvas = cv;
      continue;
    }
    if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) {
      if (!p.fitter) p.fitter = f;
      continue;
    }
    if (auto* le = dynamic_cast<LayoutElement*>(c); le && !p.layoutElement) p.layoutElement = le;
  }
}

}  // namespace

const UiParts& UiPartsOf(const GameObject& go) {
  auto& table = Table();
  const size_t slot = go.Id().slot;
  // New slots start as null and get an Entry only when their object is first asked for.
  if (slot >= table.size()) table.resize(slot + 1);
  auto& e = table[slot];
  if (!e) e = std::make_unique<Entry>();
  if (!Matches(*e, go)) Rebuild(*e, go);
  return e->parts;
}

}  // namespace engine
