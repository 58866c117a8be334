#pragma once
// Generation-checked handles. A handle is two integers (slot + generation); it never keeps its
// object alive and never dangles: once the object is destroyed Get() returns nullptr and the
// handle converts to false. Every callback that may run later (timers, routines, tweens, HTTP
// completions, SDK events, event bindings) captures a handle and checks it when it fires:
//
//   engine::Handle<Coin> self(this);
//   timers.After(1.0, [self] { if (auto* c = self.Get()) c->Collect(); });
//
// Resolve handles on the main thread only (see Object.h).

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Handle {
  static_assert(std::is_base_of_v<Object, T>, "Handle<T> needs T derived from engine::Object");

 public:
  constexpr Handle() = default;
  Handle(const T* object) : _id(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit
  Handle(std::nullptr_t) {}                                              // NOLINT: implicit
  // A handle of a derived type converts to a handle of its base.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : _id(other.Id()) {}  // NOLINT: implicit

  // Adopts a raw id; Get() still checks the type (a dynamic_cast), so a wrong id reads empty.
  static Handle FromId(ObjectId id) {
    Handle h;
    h._id = id;
    return h;
  }

  T* Get() const {
    Object* o = Object::Resolve(_id);
    if constexpr (std::is_same_v<T, Object>) {
      return o;
    } else {
      return o ? dynamic_cast<T*>(o) : nullptr;
    }
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  // True when the handle never named anything; a handle to a destroyed object is not null
  // but reads empty.
  bool IsNull() const { return _id.IsNull(); }
  void Reset() { _id = {}; }

  ObjectId Id() const { return _id; }
  bool operator==(const Handle& o) const { return _id == o._id; }

 private:
  ObjectId _id;
};

// A handle to any object (GameObject or Component), used where the type does not matter,
// e.g. the owner of a timer or a routine.
using ObjectHandle = Handle<Object>;

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
  size_t operator()(const engine::Handle<T>& h) const noexcept {
    return std::hash<engine::ObjectId>{}(h.Id());
  }
};
