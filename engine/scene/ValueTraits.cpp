/*
 * Converts JSON values to engine field values and back for colours, enum names, object paths and
 * lists of floats. The ValueTraits parsers in the header lean on the detail helpers here, which
 * report a mismatch to the LoadContext and hand its result straight back, so a failed Parse can be
 * a single return statement. Nothing is kept between calls; enum and component names come from the
 * shared TypeRegistry.
 */
#include "engine/scene/ValueTraits.h"

#include <stdexcept>

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Color: return "Color";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Array: return "array";
    case FieldKind::Record: return "record";
    case FieldKind::Event: return "event";
  }
  return "?";
}

// Linear search returning a pointer into values, so the result lasts only as long as that vector
// is unchanged. If two names share a value, the one listed first is returned.
const std::string* EnumInfo::NameOf(long long value) const {
  for (const auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const long long* EnumInfo::ValueOf(std::string_view n) const {
  for (const auto& [name_, v] : values)
    if (name_ == n) return &v;
  return nullptr;
}

std::string EnumInfo::NameList() const {
  std::string out;
  for (const auto& [n, v] : values) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// Assigns v only once the whole value has been read, so a failed parse leaves the previous colour
// in place.
bool ValueTraits<Color>::Parse(const nlohmann::json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {
    auto parsed = Color::Parse(j.get_ref<const std::string&>());
    if (!parsed)
      return ctx.Error("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", a colour name or [r, g, b, a]), got \"" +
                       j.get<std::string>() + "\"");
    v = *parsed;
    return true;
  }
  // Alpha starts at 1, so [1, 0, 0] reads as opaque red. The maximum of 4 also rules out the x/y/z
  // object form in ParseFloats.
  float f[4] = {0, 0, 0, 1};
  if (!detail::ParseFloats(j, ctx, f, 3, 4, "a colour (\"#RRGGBB\", a colour name or [r, g, b, a])"))
    return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

nlohmann::json ValueTraits<Color>::Save(Color v, const SaveContext&) {
  std::string hex = v.ToHex();  // "#RRGGBBAA"
  // Characters 7 and 8 hold the alpha: "#336699FF" shortens to "#336699", while "#33669980" stays
  // whole.
  if (hex.size() == 9 && hex.compare(7, 2, "FF") == 0) hex.resize(7);
  // Keep exact floats when the hex form would round them.
  auto back = Color::Parse(hex);
  if (back && *back == v) return hex;
  return {v.r, v.g, v.b, v.a};
}

namespace detail {

std::string JsonKindName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

// Returns what ctx.Error returns, which lets callers report and fail in one statement.
bool ExpectedGot(LoadContext& ctx, std::string_view expected, const nlohmann::json& j) {
  return ctx.Error("expected " + std::string(expected) + ", got " + JsonKindName(j));
}

std::string ComponentTypeName(std::type_index type) {
  if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return info->Name();
  return ShortTypeName(type.name());
}

const EnumInfo* FindEnum(std::type_index type) { return TypeRegistry::Instance().FindEnum(type); }

// Throws because Info() is also reached from Name and Save, which have no LoadContext to record an
// error in.
void ThrowUnregisteredEnum(const char* cppName) {
  throw std::logic_error(std::string("enum ") + cppName +
                         " is used by a field but was not registered: call RegisterEnum first");
}

// Success with out still null means the file names no object, so callers must test out before
// using it, as the component handle's Parse does before GetComponent.
bool ParseObjectPath(const nlohmann::json& j, LoadContext& ctx, GameObject*& out) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_string()) return ExpectedGot(ctx, "a path to an object in this file (or null)", j);
  const std::string& path = j.get_ref<const std::string&>();
  if (path.empty()) return true;
  out = ctx.ResolveObject(path);
  if (!out) return ctx.Error("no object \"" + path + "\" in this file");
  return true;
}

nlohmann::json SaveObjectPath(const GameObject* object, const SaveContext& ctx) {
  std::string path;
  // An object for which PathOf finds no path is written as null, just like an empty reference, and
  // so loads back as no object.
  if (!object || !ctx.PathOf(*object, path)) return nullptr;
  return path;
}

// Needs room for maxCount floats in out. Slots the JSON leaves out are not touched, so a caller
// with minCount below maxCount must fill in defaults first. On failure some slots may already be
// overwritten, which is why callers pass a local array.
bool ParseFloats(const nlohmann::json& j, LoadContext& ctx, float* out, int minCount, int maxCount,
                 const char* what) {
  static constexpr const char* kNames[] = {"x", "y", "z", "w"};
  if (j.is_object() && maxCount <= 3) {
    int seen = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
      int index = -1;
      for (int i = 0; i < maxCount; ++i)
        if (it.key() == kNames[i]) index = i;
      if (index < 0) return ctx.ErrorAt(it.key(), std::string("unknown key in ") + what);
      if (!it->is_number()) {
        auto scope = ctx.Enter(it.key());
        return ExpectedGot(ctx, "a number", *it);
      }
      out[index] = it->get<float>();
      // One bit per component: {"x": 1, "z": 3} gives 1 | 4 = 5, so bit 1 is clear and "y" is
      // reported missing. With minCount 2, a missing "z" is accepted.
      seen |= 1 << index;
    }
    for (int i = 0; i < minCount; ++i)
      if (!(seen & (1 << i))) return ctx.Error(std::string("missing \"") + kNames[i] + "\" in " + what);
    return true;
  }
  if (!j.is_array()) return ExpectedGot(ctx, what, j);
  // Checked before the first write, as a longer array would run past the end of out.
  if (static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
    return ctx.Error(std::string("expected ") + what + ", got " + std::to_string(j.size()) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      auto scope = ctx.Enter(i);
      return ExpectedGot(ctx, "a number", j[i]);
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace detail
}  // namespace engine
