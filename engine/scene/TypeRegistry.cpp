/*
 * Keeps the process-wide table of registered types and the helpers that fill and use it. The first
 * call of Instance() adds the two transform types; others enter through Add, which takes ownership
 * of the TypeInfo and indexes it by name and by C++ type. Builders then append fields and methods
 * to that entry. ParseRecord, SaveRecord and CopyRecord walk the fields to read, write or clone a
 * record.
 */
#include "engine/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

namespace {

// Defaults are saved outside any written tree, so no object has a path here.
struct NoRefs : SaveContext {
  bool PathOf(const GameObject&, std::string&) const override { return false; }
};

// Registered with the registry itself: the loader reads "transform" and "rect" through them.
void RegisterTransforms() {
  // The registry's entry is itself a non-const object, so casting away the const of the returned
  // reference is valid.
  auto& transform = const_cast<TypeInfo&>(RegisterType<Transform>("Transform"));
  TypeBuilder<Transform>(transform)
      .Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("rotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
  auto& rect = const_cast<TypeInfo&>(RegisterType<RectTransform>("RectTransform"));
  // Rotation and scale are accessors of the Transform base, listed by hand because
  // Base<Transform>() would bring in "position" too.
  TypeBuilder<RectTransform>(rect)
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property("rotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

}  // namespace

// --- TypeInfo ---------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const auto& f : _fields)
    if (f->Name() == name) return f.get();
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const auto& m : _methods)
    if (m->Name() == name) return m.get();
  return nullptr;
}

Component* TypeInfo::FindOn(const GameObject& go) const {
  // Records get no instance test, so they match no component.
  if (!_isInstance) return nullptr;
  for (const auto& c : go.Components())
    if (_isInstance(*c)) return c.get();
  return nullptr;
}

void TypeInfo::AddField(std::shared_ptr<const FieldInfo> field) {
  // Inherited fields pass through here as well, so a derived type cannot reuse a field name of its
  // base.
  if (FindField(field->Name()))
    detail::ThrowRegistration(_name + " registers the field \"" + field->Name() + "\" twice");
  _fields.push_back(std::move(field));
}

void TypeInfo::AddMethod(std::shared_ptr<const MethodInfo> method) {
  if (FindMethod(method->Name()))
    detail::ThrowRegistration(_name + " registers the method \"" + method->Name() + "\" twice");
  _methods.push_back(std::move(method));
}

// Call this only once all fields are registered: the result is cached and later fields would be
// missing from it. A type with neither a defaults function nor a factory yields an empty object.
const nlohmann::json& TypeInfo::DefaultValues() const {
  if (!_defaultValues) {
    auto values = std::make_unique<nlohmann::json>(nlohmann::json::object());
    if (_defaults) {
      *values = _defaults();
    } else if (_create) {
      std::unique_ptr<Component> instance = _create();
      NoRefs ctx;
      for (const auto& f : _fields) (*values)[f->Name()] = f->Save(instance.get(), ctx);
    }
    // Stored last, so if a Save throws, the cache stays empty and the next call tries again.
    _defaultValues = std::move(values);
  }
  return *_defaultValues;
}

// --- TypeRegistry -----------------------------------------------------------------------------

TypeRegistry::TypeRegistry() = default;

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  static bool builtins = false;
  // Done after the registry is constructed, not in its constructor: re-entering the initialisation
  // of a function-local static is undefined behaviour.
  if (!builtins) {
    builtins = true;  // before registering: RegisterTransforms calls back into Instance()
    RegisterTransforms();
  }
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindFor(const Component& component) const {
  return Find(std::type_index(typeid(component)));
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = _enums.find(type);
  return it == _enums.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
  std::vector<const TypeInfo*> out;
  out.reserve(_types.size());
  for (const auto& t : _types) out.push_back(t.get());
  return out;
}

TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  // The type is looked up before the name, so registering a type again under another name returns
  // the first entry and drops the new one.
  if (TypeInfo* existing = FindMutable(info->Type())) return existing;
  auto named = _byName.find(info->Name());
  if (named != _byName.end())
    throw std::logic_error("type name \"" + info->Name() + "\" is registered twice, for " +
                           detail::ShortTypeName(named->second->Type().name()) + " and " +
                           detail::ShortTypeName(info->Type().name()));
  if (info->Name().empty()) throw std::logic_error("a registered type needs a name");
  // The maps hold plain pointers into the heap objects owned by _types; these stay valid when the
  // vector grows.
  TypeInfo* raw = info.get();
  _types.push_back(std::move(info));
  _byName[raw->Name()] = raw;
  _byType.emplace(raw->Type(), raw);
  return raw;
}

void TypeRegistry::Remove(std::type_index type) {
  auto it = _byType.find(type);
  if (it == _byType.end()) return;
  TypeInfo* info = it->second;
  // Both index entries go before the owner, since erasing from _types destroys the TypeInfo and
  // its name. Pointers handed out earlier dangle afterwards.
  _byName.erase(info->Name());
  _byType.erase(it);
  std::erase_if(_types, [&](const auto& t) { return t.get() == info; });
}

const EnumInfo& TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
  auto it = _enums.find(type);
  if (it != _enums.end()) return *it->second;
  auto& slot = _enums[type];
  slot = std::make_unique<EnumInfo>(std::move(info));
  return *slot;
}

// --- registration helpers ---------------------------------------------------------------------

namespace detail {

std::string ShortTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  size_t template_ = name.find('<');
  // Searching back from the first '<' keeps qualifiers inside template arguments:
  // "a::Box<b::Item>" becomes "Box<b::Item>".
  size_t colon = name.rfind("::", template_);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string ShortTypeName(const std::type_info& type) { return ShortTypeName(type.name()); }

void ThrowRegistration(std::string message) { throw std::logic_error(std::move(message)); }

void AddField(TypeInfo& info, std::shared_ptr<const FieldInfo> field) { info.AddField(std::move(field)); }

void AddMethod(TypeInfo& info, std::shared_ptr<const MethodInfo> method) { info.AddMethod(std::move(method)); }

// The FieldInfo objects are shared, not rebuilt. Checks are not taken over.
void InheritFrom(TypeInfo& info, const TypeInfo& base) {
  for (const auto& f : base.Fields()) AddField(info, f);
  for (const auto& m : base.Methods()) AddMethod(info, m);
}

bool ParseRecord(const TypeInfo& info, void* record, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) return ExpectedGot(ctx, "an object with the fields of " + info.Name(), j);
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = info.FindField(it.key());
    if (!field) {
      // The call stands left of && so that it still runs after an earlier failure; one pass
      // reports every bad key. Keys absent from the file leave the record's values untouched.
      ok = ctx.ErrorAt(it.key(), "unknown field \"" + it.key() + "\" of " + info.Name()) && ok;
      continue;
    }
    auto scope = ctx.Enter(it.key());
    ok = field->Parse(record, *it, ctx) && ok;
  }
  return ok;
}

nlohmann::json SaveRecord(const TypeInfo& info, const void* record, const SaveContext& ctx) {
  const nlohmann::json& defaults = info.DefaultValues();
  nlohmann::json out = nlohmann::json::object();
  for (const auto& f : info.Fields()) {
    nlohmann::json v = f->Save(record, ctx);
    auto d = defaults.find(f->Name());
    // Compares the saved JSON forms, so a record with finger 0 (its default) and a changed
    // position writes only "position", and an unchanged one writes {}.
    if (d == defaults.end() || *d != v) out[f->Name()] = std::move(v);
  }
  return out;
}

void CopyRecord(const TypeInfo& info, const void* src, void* dst, const CloneContext& clone) {
  // Members that were not registered keep the value they had in dst.
  for (const auto& f : info.Fields()) f->Copy(src, dst, clone);
}

}  // namespace detail
}  // namespace engine
