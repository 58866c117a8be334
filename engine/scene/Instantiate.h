#pragma once
// Copies of object subtrees. Every component is copied through the registry (unregistered
// component types are left out, with a warning); references and event bindings that point
// inside the copied subtree are retargeted to the copy, those pointing outside stay.
//
// The copy is built inactive and activated last (when the original's root is active), so each
// component's Awake already sees the copied field values.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/Prefab.h"

namespace engine {

// A copy of the prefab's (first) root under `parent`, or as a root of the engine's active scene.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
// A copy of every root of a compiled file, as roots of `scene` (the scene loader uses it);
// references between the roots follow into the copy.
void InstantiateRoots(const Prefab& prefab, Scene& scene);
// A copy of any object (and its subtree) under `parent`, or as a root of the active scene when
// parent is null. The copy is active when the original is active itself.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// The general form: a copy as a child of `parent` or a root of `scene`, active or not.
GameObject* CloneSubtree(const GameObject& original, Scene& scene, GameObject* parent, bool active);

}  // namespace engine
