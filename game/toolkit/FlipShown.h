#pragma once
// The step several toolkit components share: every object of a list has its shown state
// inverted, in list order. Missing objects are skipped.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

inline void FlipShown(const std::vector<engine::Handle<engine::GameObject>>& list) {
  for (const auto& h : list)
    if (engine::GameObject* go = h.Get()) go->SetActive(!go->ActiveSelf());
}

}  // namespace game
