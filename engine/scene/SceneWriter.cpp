/*
 * Writes object subtrees as JSON. WritePrefab and WriteScene collect the top objects into a
 * TreeSaveContext, and WriteObject descends from each top, passing that context on so that
 * references can be written as paths. Most values equal to their default are left out, so whoever
 * reads the result has to assume the same defaults.
 */
#include "engine/scene/SceneWriter.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

// Paths are names from the top of what is written; an object outside it has no path.
class TreeSaveContext : public SaveContext {
 public:
  explicit TreeSaveContext(std::vector<const GameObject*> tops) : _tops(std::move(tops)) {}
  bool PathOf(const GameObject& object, std::string& path) const override {
    for (const GameObject* top : _tops) {
      if (!object.IsChildOf(*top)) continue;
      std::vector<const GameObject*> chain;
      // Climbs from the object up to the top, then joins the names in reverse: Button in Panel in
      // the top Canvas gives the chain Button, Panel and the path "Canvas/Panel/Button". The
      // IsChildOf check above ensures that the climb meets top.
      for (const GameObject* g = &object; g != top; g = g->Parent()) chain.push_back(g);
      path = top->Name();
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->Name();
      return true;
    }
    return false;
  }

 private:
  std::vector<const GameObject*> _tops;
};

json Differences(const TypeInfo& type, const void* owner, const SaveContext& ctx) {
  return detail::SaveRecord(type, owner, ctx);
}

json WriteObject(const GameObject& go, const SaveContext& ctx) {
  json out = json::object();
  out["name"] = go.Name();
  if (!go.ActiveSelf()) out["active"] = false;
  if (go.tag != "Untagged") out["tag"] = go.tag;
  if (go.layer != 0) out["layer"] = go.layer;
  TypeRegistry& registry = TypeRegistry::Instance();
  const bool rect = go.GetRectTransform() != nullptr;
  const TypeInfo* transformType = registry.Find(rect ? std::type_index(typeid(RectTransform))
                                                     : std::type_index(typeid(Transform)));
  // Transforms are not default-constructible on their own: compare with the constructor values.
  json transform = json::object();
  {
    // Keys must equal the registered field names and values must have the shape Save produces, as
    // the two are compared as JSON. A scale of 1, 1, 1 is left out, while 2, 1, 1 is written.
    json defaults = rect ? json{{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}},
                                {"anchoredPosition", {0.0, 0.0}}, {"sizeDelta", {100.0, 100.0}},
                                {"rotation", 0.0}, {"scale", {1.0, 1.0, 1.0}}}
                         : json{{"position", {0.0, 0.0}}, {"rotation", 0.0}, {"scale", {1.0, 1.0, 1.0}}};
    const Component* t = &go.GetTransform();
    for (const auto& f : transformType->Fields()) {
      json v = f->Save(t, ctx);
      // A field without an entry in defaults is compared with null, so it is written unless it
      // saves as null.
      if (defaults.value(f->Name(), json()) != v) transform[f->Name()] = std::move(v);
    }
  }
  // "rect" is written even when empty, because the key alone tells that the object has a
  // RectTransform. A plain transform with default values needs no key.
  if (!transform.empty() || rect) out[rect ? "rect" : "transform"] = std::move(transform);

  json components = json::array();
  const auto& list = go.Components();
  // Slot 0 is the transform, written above under its own key.
  for (size_t i = 1; i < list.size(); ++i) {
    const Component* c = list[i].get();
    const TypeInfo* type = registry.FindFor(*c);
    if (!type) {
      Log::Warning("Writing \"" + go.Path() + "\": " + c->TypeName() + " is not registered and is left out");
      continue;
    }
    json entry = {{"type", type->Name()}};
    if (!c->Enabled()) entry["enabled"] = false;
    json fields = Differences(*type, c, ctx);
    // The entry is kept even without fields, since the component's presence is itself information.
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) out["components"] = std::move(components);

  json children = json::array();
  for (const auto& child : go.Children()) children.push_back(WriteObject(*child, ctx));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

}  // namespace

json WritePrefab(const GameObject& root) {
  TreeSaveContext ctx({&root});
  return WriteObject(root, ctx);
}

json WriteScene(const Scene& scene) {
  std::vector<const GameObject*> tops;
  for (const auto& r : scene.Roots()) tops.push_back(r.get());
  // All roots share one context, so a reference from one root into another still gets a path. The
  // list is copied here because the loop below walks it again.
  TreeSaveContext ctx(tops);
  json objects = json::array();
  for (const GameObject* r : tops) objects.push_back(WriteObject(*r, ctx));
  return json{{"objects", std::move(objects)}};
}

}  // namespace engine
