#pragma once
// Registering component types, nested records and enums. One static registration function per
// class lists its fields, bindable methods and event fields:
//
//   class Spinner : public engine::Component {
//    public:
//     float speed = 90.0f;
//     engine::Event<> onTurn;
//     void Reverse() { speed = -speed; }
//     void SetSpeed(float s) { speed = s; }
//     static void Register(engine::TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::speed).Field("onTurn", &Spinner::onTurn);
//       t.Method("Reverse", &Spinner::Reverse).Method("SetSpeed", &Spinner::SetSpeed);
//     }
//   };
//   void RegisterMyComponents() { engine::RegisterType<Spinner>("Spinner"); }   // the app calls it
//
// Registration is explicit: each library offers one RegisterXxxComponents() that the app (and
// tests) call at start-up; static initialisers in static libraries would be dropped by the
// linker. Calling it twice is harmless.
//
// Records are plain structs with the same kind of function:
//   struct GestureRecord { int finger = 0; engine::Vector2 position;
//     static void Register(engine::RecordBuilder<GestureRecord>& r) {
//       r.Field("finger", &GestureRecord::finger).Field("position", &GestureRecord::position); } };
// They register themselves the first time a field of theirs is registered (named after the C++
// type) unless RegisterRecord<T>("Name") ran before.
//
// Enums: engine::RegisterEnum<Align>("Align", {{"Left", Align::Left}, {"Right", Align::Right}})
// before the first type with an Align field registers.

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueTraits.h"

namespace engine {

namespace detail {

std::string ShortTypeName(const std::type_info& type);
[[noreturn]] void ThrowRegistration(std::string message);
void AddField(TypeInfo& info, std::shared_ptr<const FieldInfo> field);
void AddMethod(TypeInfo& info, std::shared_ptr<const MethodInfo> method);
void InheritFrom(TypeInfo& info, const TypeInfo& base);

// The owner pointer convention of FieldInfo: a Component* for components, the record itself
// otherwise.
template <class T>
T* OwnerCast(void* p) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(static_cast<Component*>(p));
  } else {
    return static_cast<T*>(p);
  }
}
template <class T>
const T* OwnerCast(const void* p) {
  return OwnerCast<T>(const_cast<void*>(p));
}

template <class T, class B, class V>
class MemberField final : public FieldInfo {
 public:
  // Naming the type up front makes an unregistered enum fail at registration, not at load.
  MemberField(std::string name, V B::*member)
      : FieldInfo(std::move(name), ValueTraits<V>::kKind), _member(member) {
    (void)ValueTraits<V>::Name();
  }
  std::string TypeName() const override { return ValueTraits<V>::Name(); }
  bool Parse(void* owner, const nlohmann::json& j, LoadContext& ctx) const override {
    B* b = OwnerCast<T>(owner);
    return ValueTraits<V>::Parse(j, b->*_member, ctx);
  }
  nlohmann::json Save(const void* owner, const SaveContext& ctx) const override {
    const B* b = OwnerCast<T>(owner);
    return ValueTraits<V>::Save(b->*_member, ctx);
  }
  void Copy(const void* src, void* dst, const CloneContext& clone) const override {
    ValueTraits<V>::Copy(OwnerCast<T>(src)->*_member, OwnerCast<T>(dst)->*_member, clone);
  }

 private:
  V B::*_member;
};

template <class T, class V, class Get, class Set>
class PropertyField final : public FieldInfo {
 public:
  PropertyField(std::string name, Get get, Set set)
      : FieldInfo(std::move(name), ValueTraits<V>::kKind), _get(get), _set(set) {
    (void)ValueTraits<V>::Name();
  }
  std::string TypeName() const override { return ValueTraits<V>::Name(); }
  bool Parse(void* owner, const nlohmann::json& j, LoadContext& ctx) const override {
    T* t = OwnerCast<T>(owner);
    V v = (t->*_get)();
    if (!ValueTraits<V>::Parse(j, v, ctx)) return false;
    (t->*_set)(std::move(v));
    return true;
  }
  nlohmann::json Save(const void* owner, const SaveContext& ctx) const override {
    return ValueTraits<V>::Save((OwnerCast<T>(owner)->*_get)(), ctx);
  }
  void Copy(const void* src, void* dst, const CloneContext& clone) const override {
    T* d = OwnerCast<T>(dst);
    V v = (d->*_get)();
    ValueTraits<V>::Copy((OwnerCast<T>(src)->*_get)(), v, clone);
    (d->*_set)(std::move(v));
  }

 private:
  Get _get;
  Set _set;
};

// How a method parameter travels: values as themselves, pointers as handles.
template <class P>
struct MethodArg {
  using Value = std::remove_cvref_t<P>;
  using Stored = Value;
  static const Value& FromStored(const Stored& s) { return s; }
};
template <class X>
struct MethodArg<X*> {
  using Value = std::remove_const_t<X>*;
  using Stored = Handle<std::remove_const_t<X>>;
  static Value FromStored(const Stored& s) { return s.Get(); }
};
template <class X>
struct MethodArg<X* const&> : MethodArg<X*> {};

template <class T, class Fn>
class NoArgMethod final : public MethodInfo {
 public:
  NoArgMethod(std::string name, Fn fn) : MethodInfo(std::move(name), false, typeid(void), "nothing"), _fn(fn) {}
  void Invoke(Component& target, const void*) const override { (static_cast<T&>(target).*_fn)(); }
  bool ParseArg(const nlohmann::json&, LoadContext& ctx, std::any&) const override {
    return ctx.Error("method " + Name() + " takes no argument");
  }
  nlohmann::json SaveArg(const std::any&, const SaveContext&) const override { return nullptr; }
  void CopyArg(const std::any&, std::any&, const CloneContext&) const override {}
  void InvokeFixed(Component& target, const std::any&) const override { Invoke(target, nullptr); }

 private:
  Fn _fn;
};

template <class T, class P, class Fn>
class OneArgMethod final : public MethodInfo {
  using Arg = MethodArg<P>;
  using Value = typename Arg::Value;
  using Stored = typename Arg::Stored;

 public:
  OneArgMethod(std::string name, Fn fn)
      : MethodInfo(std::move(name), true, typeid(Value), ValueTraits<Stored>::Name()), _fn(fn) {}
  void Invoke(Component& target, const void* arg) const override {
    (static_cast<T&>(target).*_fn)(*static_cast<const Value*>(arg));
  }
  bool ParseArg(const nlohmann::json& j, LoadContext& ctx, std::any& out) const override {
    Stored v{};
    if (!ValueTraits<Stored>::Parse(j, v, ctx)) return false;
    out = std::move(v);
    return true;
  }
  nlohmann::json SaveArg(const std::any& arg, const SaveContext& ctx) const override {
    return ValueTraits<Stored>::Save(std::any_cast<const Stored&>(arg), ctx);
  }
  void CopyArg(const std::any& src, std::any& dst, const CloneContext& clone) const override {
    Stored v{};
    ValueTraits<Stored>::Copy(std::any_cast<const Stored&>(src), v, clone);
    dst = std::move(v);
  }
  void InvokeFixed(Component& target, const std::any& arg) const override {
    (static_cast<T&>(target).*_fn)(Arg::FromStored(std::any_cast<const Stored&>(arg)));
  }

 private:
  Fn _fn;
};

}  // namespace detail

// Shared by TypeBuilder and RecordBuilder: fields and properties of T (or of a base of T).
template <class T, class Self>
class FieldListBuilder {
 public:
  explicit FieldListBuilder(TypeInfo& info) : _info(info) {}

  // A data member of T or of a base class of T.
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  Self& Field(std::string name, V B::*member) {
    detail::AddField(_info, std::make_shared<detail::MemberField<T, B, V>>(std::move(name), member));
    return static_cast<Self&>(*this);
  }
  // A value reached through a getter and a setter (e.g. a transform's position).
  template <class G, class SetArg, class B1, class B2, class SetR>
    requires(std::is_base_of_v<B1, T> && std::is_base_of_v<B2, T>)
  Self& Property(std::string name, G (B1::*get)() const, SetR (B2::*set)(SetArg)) {
    using V = std::remove_cvref_t<G>;
    using Get = G (B1::*)() const;
    using Set = SetR (B2::*)(SetArg);
    detail::AddField(_info, std::make_shared<detail::PropertyField<T, V, Get, Set>>(std::move(name), get, set));
    return static_cast<Self&>(*this);
  }

  const TypeInfo& Info() const { return _info; }

 protected:
  TypeInfo& _info;
};

template <class T>
class TypeBuilder : public FieldListBuilder<T, TypeBuilder<T>> {
 public:
  explicit TypeBuilder(TypeInfo& info) : FieldListBuilder<T, TypeBuilder<T>>(info) {}

  // A method event bindings may call: void (no argument) or one argument.
  template <class B, class R>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(std::string name, R (B::*fn)()) {
    AddNoArg(std::move(name), fn);
    return *this;
  }
  template <class B, class R>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(std::string name, R (B::*fn)() const) {
    AddNoArg(std::move(name), fn);
    return *this;
  }
  template <class B, class R, class P>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(std::string name, R (B::*fn)(P)) {
    AddOneArg<P>(std::move(name), fn);
    return *this;
  }
  template <class B, class R, class P>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(std::string name, R (B::*fn)(P) const) {
    AddOneArg<P>(std::move(name), fn);
    return *this;
  }

  // A check of the loaded component (TypeInfo::AddCheck): `check(component, report)` calls
  // report("goList/0", "needs a RectMask") for each problem; the content check prints it with
  // the file and the field's JSON path, and a file with such a problem does not load.
  TypeBuilder& Check(std::function<void(const T&, const TypeInfo::Reporter&)> check) {
    this->_info.AddCheck([check = std::move(check)](const Component& c, const TypeInfo::Reporter& report) {
      check(static_cast<const T&>(c), report);
    });
    return *this;
  }

  // Takes over the registered fields and methods of a registered base class.
  template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  TypeBuilder& Base() {
    const TypeInfo* base = TypeRegistry::Instance().Find(typeid(B));
    if (!base)
      detail::ThrowRegistration("register " + detail::ShortTypeName(typeid(B)) + " before " +
                                this->_info.Name() + ", which derives from it");
    detail::InheritFrom(this->_info, *base);
    return *this;
  }

 private:
  template <class Fn>
  void AddNoArg(std::string name, Fn fn) {
    detail::AddMethod(this->_info, std::make_shared<detail::NoArgMethod<T, Fn>>(std::move(name), fn));
  }
  template <class P, class Fn>
  void AddOneArg(std::string name, Fn fn) {
    static_assert(!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                  "a bound method takes its argument by value or by const reference");
    detail::AddMethod(this->_info, std::make_shared<detail::OneArgMethod<T, P, Fn>>(std::move(name), fn));
  }
};

template <class T>
class RecordBuilder : public FieldListBuilder<T, RecordBuilder<T>> {
 public:
  explicit RecordBuilder(TypeInfo& info) : FieldListBuilder<T, RecordBuilder<T>>(info) {}
};

// Registers a component type under `name` (its name in files and in the content check).
template <class T>
const TypeInfo& RegisterType(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "RegisterType<T> needs a Component");
  TypeRegistry& registry = TypeRegistry::Instance();
  if (const TypeInfo* existing = registry.Find(typeid(T))) return *existing;
  auto info = std::make_unique<TypeInfo>(std::move(name), typeid(T), true);
  if constexpr (std::is_default_constructible_v<T>)
    info->SetFactory([] { return std::unique_ptr<Component>(new T()); });
  info->SetInstanceTest([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  TypeInfo* added = registry.Add(std::move(info));
  TypeBuilder<T> builder(*added);
  if constexpr (requires { T::Register(builder); }) {
    try {
      T::Register(builder);
    } catch (...) {
      registry.Remove(typeid(T));  // no half-registered type stays behind
      throw;
    }
  }
  return *added;
}

template <class T>
concept RecordType = !std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                     requires(RecordBuilder<T>& b) { T::Register(b); };

template <RecordType T>
const TypeInfo& RegisterRecord(std::string name = {}) {
  TypeRegistry& registry = TypeRegistry::Instance();
  if (const TypeInfo* existing = registry.Find(typeid(T))) return *existing;
  if (name.empty()) name = detail::ShortTypeName(typeid(T));
  auto info = std::make_unique<TypeInfo>(std::move(name), typeid(T), false);
  TypeInfo* added = registry.Add(std::move(info));
  RecordBuilder<T> builder(*added);
  try {
    T::Register(builder);
  } catch (...) {
    registry.Remove(typeid(T));
    throw;
  }
  added->SetDefaults([added] {
    T value{};
    nlohmann::json out = nlohmann::json::object();
    struct NoRefs : SaveContext {
      bool PathOf(const GameObject&, std::string&) const override { return false; }
    } ctx;
    for (const auto& f : added->Fields()) out[f->Name()] = f->Save(&value, ctx);
    return out;
  });
  return *added;
}

template <class E>
  requires std::is_enum_v<E>
const EnumInfo& RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
  EnumInfo info;
  info.name = std::move(name);
  for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<long long>(v));
  return TypeRegistry::Instance().AddEnum(typeid(E), std::move(info));
}

namespace detail {
bool ParseRecord(const TypeInfo& info, void* record, const nlohmann::json& j, LoadContext& ctx);
nlohmann::json SaveRecord(const TypeInfo& info, const void* record, const SaveContext& ctx);
void CopyRecord(const TypeInfo& info, const void* src, void* dst, const CloneContext& clone);
}  // namespace detail

template <RecordType T>
struct ValueTraits<T> {
  static constexpr FieldKind kKind = FieldKind::Record;
  static constexpr bool kNeedsRemap = true;
  static const TypeInfo& Info() {
    static const TypeInfo& info = RegisterRecord<T>();
    return info;
  }
  static std::string Name() { return Info().Name(); }
  static bool Parse(const nlohmann::json& j, T& v, LoadContext& ctx) {
    return detail::ParseRecord(Info(), &v, j, ctx);
  }
  static nlohmann::json Save(const T& v, const SaveContext& ctx) {
    return detail::SaveRecord(Info(), &v, ctx);
  }
  static void Copy(const T& s, T& d, const CloneContext& c) { detail::CopyRecord(Info(), &s, &d, c); }
};

}  // namespace engine
