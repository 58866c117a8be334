#pragma once
// How each C++ field type is read from JSON, written back and copied by Instantiate. A field
// of a type without a ValueTraits specialisation does not compile.
//
//   bool                              true / false
//   int, long, unsigned... (integral) 12            (range-checked)
//   float, double                     1.5
//   std::string                       "text"
//   Vector2, Vector3                  [x, y] or [x, y, z]   (also {"x": .., "y": ..}; z kept if left out)
//   Color                             "#RRGGBB", "#RRGGBBAA", a name ("white"), or [r, g, b, a] in 0..1
//   enums (RegisterEnum first)        "Name"
//   Handle<GameObject>                "Path/Inside/File"    (null: no object)
//   Handle<C> (C a Component)         "Path/Inside/File"    the first C on that object
//   std::vector<V>                    [ ... ]               (V any of these, records too)
//   records (struct with Register)    { "field": value, ... }   only what differs from defaults
//   Event<...>                        [ {binding}, ... ]    see Event.h
//
// Each trait: Name() for messages, Parse(json, value, ctx) -> false after recording an error,
// Save(value, ctx) -> json, Copy(src, dst, clone) remapping references into the clone.

#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/LoadContext.h"

namespace engine {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,
  Enum,
  ObjectRef,
  ComponentRef,
  Array,
  Record,
  Event,
};
const char* FieldKindName(FieldKind kind);

template <class V, class Enable = void>
struct ValueTraits;  // no specialisation: the type cannot be a field

// An enum's names, from RegisterEnum<E>(...) (TypeBuilder.h).
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
  const std::string* NameOf(long long value) const;
  const long long* ValueOf(std::string_view name) const;
  std::string NameList() const;  // "Left, Center, Right"
};

namespace detail {
// "a string", "a number", "an array", "an object", "null", "true or false".
std::string JsonKindName(const nlohmann::json& j);
bool ExpectedGot(LoadContext& ctx, std::string_view expected, const nlohmann::json& j);
// Registered component name, or the demangled C++ name for an unregistered type.
std::string ComponentTypeName(std::type_index type);
// A mangled C++ type name, demangled and without namespaces.
std::string ShortTypeName(const char* mangled);
const EnumInfo* FindEnum(std::type_index type);
[[noreturn]] void ThrowUnregisteredEnum(const char* cppName);
// Reads a reference path: null or "" gives nullptr without error; a missing object records
// "no object \"A/B\" in this file".
bool ParseObjectPath(const nlohmann::json& j, LoadContext& ctx, GameObject*& out);
nlohmann::json SaveObjectPath(const GameObject* object, const SaveContext& ctx);
bool ParseFloats(const nlohmann::json& j, LoadContext& ctx, float* out, int minCount, int maxCount,
                 const char* what);
}  // namespace detail

// --- scalars ----------------------------------------------------------------------------------

template <>
struct ValueTraits<bool> {
  static constexpr FieldKind kKind = FieldKind::Bool;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "bool"; }
  static bool Parse(const nlohmann::json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) return detail::ExpectedGot(ctx, "true or false", j);
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json Save(bool v, const SaveContext&) { return v; }
  static void Copy(bool s, bool& d, const CloneContext&) { d = s; }
};

template <std::integral V>
  requires(!std::is_same_v<V, bool>)
struct ValueTraits<V> {
  static constexpr FieldKind kKind = FieldKind::Int;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "int"; }
  static bool Parse(const nlohmann::json& j, V& v, LoadContext& ctx) {
    if (j.is_number_unsigned()) {
      auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(std::numeric_limits<V>::max()))
        return ctx.Error("whole number " + std::to_string(u) + " is out of range");
      v = static_cast<V>(u);
      return true;
    }
    if (j.is_number_integer()) {
      auto s = j.get<long long>();
      if constexpr (std::is_unsigned_v<V>) {
        if (s < 0) return ctx.Error("expected a whole number of 0 or more, got " + std::to_string(s));
        if (static_cast<unsigned long long>(s) > std::numeric_limits<V>::max())
          return ctx.Error("whole number " + std::to_string(s) + " is out of range");
      } else {
        if (s < static_cast<long long>(std::numeric_limits<V>::min()) ||
            s > static_cast<long long>(std::numeric_limits<V>::max()))
          return ctx.Error("whole number " + std::to_string(s) + " is out of range");
      }
      v = static_cast<V>(s);
      return true;
    }
    return detail::ExpectedGot(ctx, "a whole number", j);
  }
  static nlohmann::json Save(V v, const SaveContext&) { return v; }
  static void Copy(V s, V& d, const CloneContext&) { d = s; }
};

template <std::floating_point V>
struct ValueTraits<V> {
  static constexpr FieldKind kKind = FieldKind::Float;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "float"; }
  static bool Parse(const nlohmann::json& j, V& v, LoadContext& ctx) {
    if (!j.is_number()) return detail::ExpectedGot(ctx, "a number", j);
    v = j.get<V>();
    return true;
  }
  static nlohmann::json Save(V v, const SaveContext&) { return v; }
  static void Copy(V s, V& d, const CloneContext&) { d = s; }
};

template <>
struct ValueTraits<std::string> {
  static constexpr FieldKind kKind = FieldKind::String;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "string"; }
  static bool Parse(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) return detail::ExpectedGot(ctx, "a string", j);
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Save(const std::string& v, const SaveContext&) { return v; }
  static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
};

template <>
struct ValueTraits<Vector2> {
  static constexpr FieldKind kKind = FieldKind::Vector2;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "Vector2"; }
  static bool Parse(const nlohmann::json& j, Vector2& v, LoadContext& ctx) {
    float f[2];
    if (!detail::ParseFloats(j, ctx, f, 2, 2, "a vector [x, y]")) return false;
    v = {f[0], f[1]};
    return true;
  }
  static nlohmann::json Save(Vector2 v, const SaveContext&) { return {v.x, v.y}; }
  static void Copy(Vector2 s, Vector2& d, const CloneContext&) { d = s; }
};

template <>
struct ValueTraits<Vector3> {
  static constexpr FieldKind kKind = FieldKind::Vector3;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "Vector3"; }
  static bool Parse(const nlohmann::json& j, Vector3& v, LoadContext& ctx) {
    float f[3] = {v.x, v.y, v.z};  // [x, y] keeps z (a scale's z stays 1)
    if (!detail::ParseFloats(j, ctx, f, 2, 3, "a vector [x, y] or [x, y, z]")) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::json Save(Vector3 v, const SaveContext&) {
    return v.z == 0.0f ? nlohmann::json{v.x, v.y} : nlohmann::json{v.x, v.y, v.z};
  }
  static void Copy(Vector3 s, Vector3& d, const CloneContext&) { d = s; }
};

template <>
struct ValueTraits<Color> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static constexpr bool kNeedsRemap = false;
  static std::string Name() { return "Color"; }
  static bool Parse(const nlohmann::json& j, Color& v, LoadContext& ctx);
  static nlohmann::json Save(Color v, const SaveContext&);
  static void Copy(Color s, Color& d, const CloneContext&) { d = s; }
};

template <class E>
  requires std::is_enum_v<E>
struct ValueTraits<E> {
  static constexpr FieldKind kKind = FieldKind::Enum;
  static constexpr bool kNeedsRemap = false;
  static const EnumInfo& Info() {
    const EnumInfo* info = detail::FindEnum(typeid(E));
    if (!info) detail::ThrowUnregisteredEnum(typeid(E).name());
    return *info;
  }
  static std::string Name() { return Info().name; }
  static bool Parse(const nlohmann::json& j, E& v, LoadContext& ctx) {
    const EnumInfo& info = Info();
    if (!j.is_string()) return detail::ExpectedGot(ctx, "one of " + info.NameList(), j);
    const long long* value = info.ValueOf(j.get_ref<const std::string&>());
    if (!value)
      return ctx.Error("expected one of " + info.NameList() + ", got \"" + j.get<std::string>() + "\"");
    v = static_cast<E>(*value);
    return true;
  }
  static nlohmann::json Save(E v, const SaveContext&) {
    const std::string* name = Info().NameOf(static_cast<long long>(v));
    return name ? nlohmann::json(*name) : nlohmann::json(static_cast<long long>(v));
  }
  static void Copy(E s, E& d, const CloneContext&) { d = s; }
};

// --- references -------------------------------------------------------------------------------

template <>
struct ValueTraits<Handle<GameObject>> {
  static constexpr FieldKind kKind = FieldKind::ObjectRef;
  static constexpr bool kNeedsRemap = true;
  static std::string Name() { return "object reference"; }
  static bool Parse(const nlohmann::json& j, Handle<GameObject>& v, LoadContext& ctx) {
    GameObject* go = nullptr;
    if (!detail::ParseObjectPath(j, ctx, go)) return false;
    v = go;
    return true;
  }
  static nlohmann::json Save(const Handle<GameObject>& v, const SaveContext& ctx) {
    return detail::SaveObjectPath(v.Get(), ctx);
  }
  static void Copy(const Handle<GameObject>& s, Handle<GameObject>& d, const CloneContext& c) {
    d = c.Remap(s);
  }
};

template <class C>
  requires(std::is_base_of_v<Component, C>)
struct ValueTraits<Handle<C>> {
  static constexpr FieldKind kKind = FieldKind::ComponentRef;
  static constexpr bool kNeedsRemap = true;
  static std::string Name() { return detail::ComponentTypeName(typeid(C)) + " reference"; }
  static bool Parse(const nlohmann::json& j, Handle<C>& v, LoadContext& ctx) {
    GameObject* go = nullptr;
    if (!detail::ParseObjectPath(j, ctx, go)) return false;
    if (!go) {
      v = nullptr;
      return true;
    }
    C* c = go->GetComponent<C>();
    if (!c)
      return ctx.Error("\"" + j.get<std::string>() + "\" has no " +
                       detail::ComponentTypeName(typeid(C)));
    v = c;
    return true;
  }
  static nlohmann::json Save(const Handle<C>& v, const SaveContext& ctx) {
    C* c = v.Get();
    return detail::SaveObjectPath(c ? &c->GetGameObject() : nullptr, ctx);
  }
  static void Copy(const Handle<C>& s, Handle<C>& d, const CloneContext& c) { d = c.Remap(s); }
};

// --- arrays -----------------------------------------------------------------------------------

template <class V>
struct ValueTraits<std::vector<V>, std::void_t<decltype(ValueTraits<V>::kKind)>> {
  static constexpr FieldKind kKind = FieldKind::Array;
  static constexpr bool kNeedsRemap = ValueTraits<V>::kNeedsRemap;
  static std::string Name() { return "array of " + ValueTraits<V>::Name(); }
  static bool Parse(const nlohmann::json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) return detail::ExpectedGot(ctx, "an array", j);
    std::vector<V> out(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Enter(i);
      ok = ValueTraits<V>::Parse(j[i], out[i], ctx) && ok;
    }
    if (ok) v = std::move(out);
    return ok;
  }
  static nlohmann::json Save(const std::vector<V>& v, const SaveContext& ctx) {
    nlohmann::json out = nlohmann::json::array();
    for (const V& e : v) out.push_back(ValueTraits<V>::Save(e, ctx));
    return out;
  }
  static void Copy(const std::vector<V>& s, std::vector<V>& d, const CloneContext& c) {
    if constexpr (!kNeedsRemap) {
      d = s;
    } else {
      d.resize(s.size());
      for (size_t i = 0; i < s.size(); ++i) ValueTraits<V>::Copy(s[i], d[i], c);
    }
  }
};

// Records (RecordBuilder, in TypeBuilder.h) and events (Event.h) specialise ValueTraits there.

}  // namespace engine
