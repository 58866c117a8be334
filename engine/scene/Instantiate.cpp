/*
 * Copies object subtrees into a scene by way of SubtreeCloner. Add builds the objects and
 * components of one root and records which copy belongs to which original; Finish then fills in
 * the fields through that map and activates the roots. A cloner serves one operation: Add for each
 * root, then Finish once. The public functions differ only in which original, scene, parent and
 * active flag they hand to it.
 */
#include "engine/scene/Instantiate.h"

#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// A component whose fields wait for Finish. The pointers are borrowed, so source and copy must
// both stay alive until then.
struct PendingCopy {
  const Component* source;
  Component* copy;
  const TypeInfo* type;
};

class SubtreeCloner {
 public:
  // Structure first (inactive, so that nothing wakes before every field is in place), then
  // the fields of every copied component, then activation.
  GameObject* Add(const GameObject& original, Scene& scene, GameObject* parent, bool active) {
    size_t entries = 0;
    CountEntries(original, entries);
    // reserve takes a total, not an increase, hence the running sum: roots of 10 and 5 entries
    // reserve 10, then 15.
    _map.Reserve(_reserved += entries);
    _copies.reserve(_copies.size() + entries);
    GameObject* root = CloneNode(original, scene, parent, false);
    if (root) _roots.push_back({root, active});
    return root;
  }
  void Finish() {
    // Waits until every root has been added, since a field may refer to an object cloned later,
    // and an id missing from the map would keep pointing at the original.
    for (const PendingCopy& p : _copies)
      for (const auto& field : p.type->Fields()) field->Copy(p.source, p.copy, _map);
    for (const auto& [root, active] : _roots)
      if (active) root->SetActive(true);
  }

 private:
  GameObject* CloneNode(const GameObject& src, Scene& scene, GameObject* parent, bool active) {
    const RectTransform* srcRect = src.GetRectTransform();
    GameObject* dst = scene.CreateGameObject(src.Name(), parent,
                                             srcRect ? TransformKind::Rect : TransformKind::Plain, active);
    if (!dst) return nullptr;
    dst->tag = src.tag;
    dst->layer = src.layer;
    _map.Add(src.Id(), dst->Id());

    Transform& st = src.GetTransform();
    Transform& dt = dst->GetTransform();
    // The transform comes with the new object instead of through AddComponent, so it is mapped
    // here; otherwise references to it would stay on the original.
    _map.Add(st.Id(), dt.Id());
    if (srcRect) {
      RectTransform* r = dst->GetRectTransform();
      r->anchorMin = srcRect->anchorMin;
      r->anchorMax = srcRect->anchorMax;
      r->pivot = srcRect->pivot;
      r->anchoredPosition = srcRect->anchoredPosition;
      r->sizeDelta = srcRect->sizeDelta;
    } else {
      dt.SetLocalPosition(st.LocalPosition());
    }
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());

    const auto& components = src.Components();
    // Slot 0 is the transform, already copied above.
    for (size_t i = 1; i < components.size(); ++i) {
      const Component* c = components[i].get();
      const TypeInfo* type = TypeOf(*c);
      if (!type || !type->CanCreate()) {
        Log::Warning("Instantiate \"" + src.Path() + "\": " + c->TypeName() +
                     " is not a registered component type and is left out of the copy");
        continue;
      }
      Component* copy = dst->AddComponent(type->Create());
      copy->SetEnabled(c->Enabled());
      _map.Add(c->Id(), copy->Id());
      _copies.push_back({c, copy, type});
    }
    // Children get their own active flag at once. They still do not wake, because the root above
    // them stays inactive until Finish.
    for (const auto& child : src.Children()) CloneNode(*child, scene, dst, child->ActiveSelf());
    return dst;
  }

  // Counts the object and each of its components: an object with a transform and two more
  // components gives 4. Components left out of the copy are counted too, so this is an upper
  // bound.
  static void CountEntries(const GameObject& g, size_t& n) {
    n += 1 + g.Components().size();
    for (const auto& c : g.Children()) CountEntries(*c, n);
  }

  // A subtree holds few distinct types: a short list beats hashing the type's name each time.
  const TypeInfo* TypeOf(const Component& c) {
    const std::type_info& t = typeid(c);
    for (const auto& [info, type] : _types)
      if (*info == t) return type;
    const TypeInfo* type = TypeRegistry::Instance().FindFor(c);
    // A null result is stored as well, so an unregistered type is searched for in the registry
    // once per cloner.
    _types.emplace_back(&t, type);
    return type;
  }

  CloneContext _map;
  size_t _reserved = 0;
  std::vector<std::pair<const std::type_info*, const TypeInfo*>> _types;
  std::vector<PendingCopy> _copies;
  std::vector<std::pair<GameObject*, bool>> _roots;
};

}  // namespace

GameObject* CloneSubtree(const GameObject& original, Scene& scene, GameObject* parent, bool active) {
  SubtreeCloner cloner;
  GameObject* root = cloner.Add(original, scene, parent, active);
  cloner.Finish();
  return root;
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  if (prefab.RootCount() == 0) return nullptr;
  Scene& scene = parent ? parent->GetScene() : prefab.GetEngine().ActiveScene();
  // The template object is inactive whatever the file says, so the flag comes from the prefab's
  // root entry and not from ActiveSelf.
  return CloneSubtree(prefab.Root(0), scene, parent, prefab.RootActive(0));
}

void InstantiateRoots(const Prefab& prefab, Scene& scene) {
  // One clone for all roots, so that references between roots follow into the copy.
  SubtreeCloner cloner;
  for (size_t i = 0; i < prefab.RootCount(); ++i) cloner.Add(prefab.Root(i), scene, nullptr, prefab.RootActive(i));
  cloner.Finish();
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  Scene& scene = parent ? parent->GetScene() : original.GetEngine().ActiveScene();
  return CloneSubtree(original, scene, parent, original.ActiveSelf());
}

}  // namespace engine
