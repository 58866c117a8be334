#pragma once
// The one registry of component types, nested record types and enums that the scene loader,
// Instantiate, the scene writer and the content check share. Types get in through
// RegisterType<T>() / RegisterRecord<T>() / RegisterEnum<E>() (TypeBuilder.h).
//
// Registration is main-thread start-up code, before any file is loaded; lookups afterwards are
// read-only. Registering the same type again is a no-op; a name taken by another type throws.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/LoadContext.h"
#include "engine/scene/ValueTraits.h"

namespace engine {

class Component;
class GameObject;
class TypeInfo;

// One field of a component or record. `owner` is the Component* of a component (as void*) or
// the address of the record itself.
class FieldInfo {
 public:
  FieldInfo(std::string name, FieldKind kind) : _name(std::move(name)), _kind(kind) {}
  virtual ~FieldInfo() = default;
  const std::string& Name() const { return _name; }
  FieldKind Kind() const { return _kind; }
  virtual std::string TypeName() const = 0;
  virtual bool Parse(void* owner, const nlohmann::json& j, LoadContext& ctx) const = 0;
  virtual nlohmann::json Save(const void* owner, const SaveContext& ctx) const = 0;
  virtual void Copy(const void* src, void* dst, const CloneContext& clone) const = 0;

 private:
  std::string _name;
  FieldKind _kind;
};

// A method that event bindings may call: no argument, or one argument of a field type (int,
// float, bool, string, Vector2, a record, an enum...) or a GameObject* / Component-pointer.
class MethodInfo {
 public:
  MethodInfo(std::string name, bool hasArg, std::type_index argType, std::string argTypeName)
      : _name(std::move(name)), _hasArg(hasArg), _argType(argType), _argTypeName(std::move(argTypeName)) {}
  virtual ~MethodInfo() = default;
  const std::string& Name() const { return _name; }
  bool HasArg() const { return _hasArg; }
  // The decayed parameter type (int, std::string, GameObject*...); void when HasArg() is false.
  std::type_index ArgType() const { return _argType; }
  const std::string& ArgTypeName() const { return _argTypeName; }

  // `arg` points to a value of ArgType() (ignored, may be null, without an argument).
  virtual void Invoke(Component& target, const void* arg) const = 0;
  // A fixed argument from a file, kept as the field type (pointers are kept as handles).
  virtual bool ParseArg(const nlohmann::json& j, LoadContext& ctx, std::any& out) const = 0;
  virtual nlohmann::json SaveArg(const std::any& arg, const SaveContext& ctx) const = 0;
  virtual void CopyArg(const std::any& src, std::any& dst, const CloneContext& clone) const = 0;
  virtual void InvokeFixed(Component& target, const std::any& arg) const = 0;

 private:
  std::string _name;
  bool _hasArg;
  std::type_index _argType;
  std::string _argTypeName;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type, bool isComponent)
      : _name(std::move(name)), _type(type), _isComponent(isComponent) {}

  const std::string& Name() const { return _name; }
  std::type_index Type() const { return _type; }
  bool IsComponent() const { return _isComponent; }
  // Inherited fields and methods come first, in the base's order.
  const std::vector<std::shared_ptr<const FieldInfo>>& Fields() const { return _fields; }
  const std::vector<std::shared_ptr<const MethodInfo>>& Methods() const { return _methods; }
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;

  // A new detached component with its defaults (nullptr for records, Transform, RectTransform).
  std::unique_ptr<Component> Create() const { return _create ? _create() : nullptr; }
  bool CanCreate() const { return static_cast<bool>(_create); }
  // Whether `c` is of this type or derived from it.
  bool IsInstance(const Component& c) const { return _isInstance && _isInstance(c); }
  // The first component of this type (or derived) on `go`, enabled or not.
  Component* FindOn(const GameObject& go) const;

  // The defaults of every field, as written by Save (filled on first use): the writer leaves
  // out what equals them.
  const nlohmann::json& DefaultValues() const;

  // Checks of a loaded component that single fields cannot make (an object that must carry a
  // certain component, a list that must not be empty, ...). They run once the whole file has
  // been read, every reference resolved; each problem is reported as (the field's path inside
  // "fields", such as "goList/0", and a message), and the loader records it as a content error
  // of the file at that JSON path.
  using Reporter = std::function<void(std::string_view field, std::string message)>;
  using Check = std::function<void(const Component&, const Reporter&)>;
  void RunChecks(const Component& c, const Reporter& report) const {
    for (const Check& check : _checks) check(c, report);
  }

  // Registration only (TypeBuilder.h), before any file is loaded.
  void AddCheck(Check check) { _checks.push_back(std::move(check)); }
  void SetFactory(std::function<std::unique_ptr<Component>()> create) { _create = std::move(create); }
  void SetInstanceTest(std::function<bool(const Component&)> test) { _isInstance = std::move(test); }
  void SetDefaults(std::function<nlohmann::json()> defaults) { _defaults = std::move(defaults); }
  // Throw std::logic_error on a name registered twice.
  void AddField(std::shared_ptr<const FieldInfo> field);
  void AddMethod(std::shared_ptr<const MethodInfo> method);

 private:

  std::string _name;
  std::type_index _type;
  bool _isComponent;
  std::vector<std::shared_ptr<const FieldInfo>> _fields;
  std::vector<std::shared_ptr<const MethodInfo>> _methods;
  std::function<std::unique_ptr<Component>()> _create;
  std::function<bool(const Component&)> _isInstance;
  std::function<nlohmann::json()> _defaults;  // records: Save of a default-constructed value
  std::vector<Check> _checks;
  mutable std::unique_ptr<nlohmann::json> _defaultValues;
};

class TypeRegistry {
 public:
  // Process-wide; holds Transform and RectTransform from the start.
  static TypeRegistry& Instance();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registration of exactly the component's dynamic type, or nullptr.
  const TypeInfo* FindFor(const Component& component) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  // Components and records in registration order.
  std::vector<const TypeInfo*> Types() const;

  // Used by RegisterType / RegisterRecord / RegisterEnum: returns the existing entry for an
  // already registered type, throws std::logic_error when the name belongs to another type.
  TypeInfo* Add(std::unique_ptr<TypeInfo> info);
  TypeInfo* FindMutable(std::type_index type);
  // Undoes an Add whose registration function threw.
  void Remove(std::type_index type);
  const EnumInfo& AddEnum(std::type_index type, EnumInfo info);

 private:
  TypeRegistry();
  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::unordered_map<std::string, TypeInfo*> _byName;
  std::unordered_map<std::type_index, TypeInfo*> _byType;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> _enums;
};

}  // namespace engine
