/*
 * Gives props a setup warning and a world-space box to test positions against. Both work from the
 * prop's place in the object tree and keep no state, so the caller owns the warning flag.
 */
#include "game/toolkit/props/PropsSupport.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace game {

void ReportSetupOnce(const engine::Component& prop, bool& flag, std::string_view problem) {
  if (flag) return;
  flag = true;
  engine::Log::Warning(prop.TypeName() + " on \"" + prop.GetGameObject().Path() +
                       "\": " + std::string(problem) + "; it does nothing");
}

}  // namespace game

namespace game {

// The canvas is tried only when the playfield handle is empty: a playfield without a RectTransform
// gives false. The upward walk overwrites rt at each match, so the topmost one wins.
bool PlayfieldBounds(const engine::Component& prop, const engine::Handle<engine::GameObject>& playfield,
                     float margin, engine::Rect& out) {
  const engine::RectTransform* rt = nullptr;
  if (engine::GameObject* p = playfield.Get()) {
    rt = p->GetRectTransform();
  } else {
    // The outermost canvas above the prop.
    for (engine::GameObject* go = &prop.GetGameObject(); go; go = go->Parent())
      if (go->GetComponent<engine::Canvas>() && go->GetRectTransform()) rt = go->GetRectTransform();
  }
  if (!rt) return false;
  engine::Vector2 c[4];
  rt->GetWorldCorners(c);
  // The corners may be rotated, so the box is taken over all four. Corners spanning x 0 to 100
  // with margin 20 give -20 to 120.
  engine::Vector2 lo = c[0], hi = c[0];
  for (const auto& q : c) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  out = engine::Rect::MinMax(lo - engine::Vector2{margin, margin}, hi + engine::Vector2{margin, margin});
  return true;
}

}  // namespace game
