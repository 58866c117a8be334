#pragma once
// Event fields: a list of bindings read from a file plus listeners added by code.
//
//   engine::Event<>            onClick;    // methods with no argument
//   engine::Event<int>         onValue;    // methods taking an int get the raised value
//   engine::Event<GestureRecord> onSwipe;  // any field type, records included
//
// In a file an event is a list of bindings, called in list order:
//   "onClick": [ { "target": "Canvas/Level", "type": "Level3", "method": "OnDoorTap" },
//                { "target": "Canvas/Hud",   "type": "Hud",    "method": "ShowHint", "arg": 2 } ]
// A binding calls a method that takes no argument, takes the event's argument type (it
// receives the raised value), or takes any argument given as "arg" in the file (that value is
// passed every time). "target" is a path inside the file; the binding is resolved to a handle
// when the file loads, and is skipped when its target has been destroyed since.
//
// Invoke runs the bindings first, then the code listeners in the order added. A listener may
// add or remove listeners; changes apply from the next Invoke. Instantiate copies bindings
// (retargeted into the copy) but not code listeners, which belong to whoever added them.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueTraits.h"

namespace engine {

// One binding of an event field to a registered method on a component.
struct EventBinding {
  enum class Mode : uint8_t { NoArg, Forward, Fixed };
  Handle<Component> target;
  const TypeInfo* type = nullptr;
  const MethodInfo* method = nullptr;
  Mode mode = Mode::NoArg;
  std::any argument;  // Mode::Fixed: the value from the file, as MethodInfo::ParseArg left it

  // Calls the method unless the target is gone; `eventArg` points to the raised value (or is
  // null for an event without one). Exceptions are logged with the method and target, and the
  // remaining bindings still run.
  void Call(const void* eventArg) const;
};

struct ListenerId {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
};

namespace detail {
// eventArg: typeid(void) for Event<>.
bool ParseBindings(const nlohmann::json& j, LoadContext& ctx, std::type_index eventArg,
                   const std::string& eventArgName, std::vector<EventBinding>& out);
nlohmann::json SaveBindings(const std::vector<EventBinding>& bindings, const SaveContext& ctx);
void CopyBindings(const std::vector<EventBinding>& src, std::vector<EventBinding>& dst,
                  const CloneContext& clone);
uint64_t NextListenerId();
}  // namespace detail

template <class... A>
class Event {
  static_assert(sizeof...(A) <= 1, "an event carries at most one argument");

 public:
  using Listener = std::function<void(const A&...)>;

  void Invoke(const A&... args) const {
    // Bindings and listeners may change while running: walk copies.
    if (!_bindings.empty()) {
      auto bindings = _bindings;
      for (const EventBinding& b : bindings) b.Call(ArgOf(args...));
    }
    if (!_listeners.empty()) {
      auto listeners = _listeners;
      for (const auto& [id, fn] : listeners)
        if (fn) (*fn)(args...);
    }
  }

  ListenerId AddListener(Listener listener) {
    ListenerId id{detail::NextListenerId()};
    _listeners.emplace_back(id.id, std::make_shared<Listener>(std::move(listener)));
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(_listeners, [&](const auto& l) { return l.first == id.id; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  size_t ListenerCount() const { return _listeners.size(); }

  const std::vector<EventBinding>& Bindings() const { return _bindings; }
  std::vector<EventBinding>& MutableBindings() { return _bindings; }

 private:
  static const void* ArgOf() { return nullptr; }
  template <class X>
  static const void* ArgOf(const X& x) {
    return &x;
  }

  std::vector<EventBinding> _bindings;
  std::vector<std::pair<uint64_t, std::shared_ptr<Listener>>> _listeners;
};

template <class... A>
struct ValueTraits<Event<A...>> {
  static constexpr FieldKind kKind = FieldKind::Event;
  static constexpr bool kNeedsRemap = true;
  static std::type_index ArgType() {
    if constexpr (sizeof...(A) == 0) {
      return typeid(void);
    } else {
      return std::type_index(typeid(typename detail::MethodArg<A...>::Value));
    }
  }
  static std::string ArgName() {
    if constexpr (sizeof...(A) == 0) {
      return "nothing";
    } else {
      return ValueTraits<typename detail::MethodArg<A...>::Stored>::Name();
    }
  }
  static std::string Name() { return sizeof...(A) == 0 ? "event" : "event of " + ArgName(); }
  static bool Parse(const nlohmann::json& j, Event<A...>& v, LoadContext& ctx) {
    return detail::ParseBindings(j, ctx, ArgType(), ArgName(), v.MutableBindings());
  }
  static nlohmann::json Save(const Event<A...>& v, const SaveContext& ctx) {
    return detail::SaveBindings(v.Bindings(), ctx);
  }
  static void Copy(const Event<A...>& s, Event<A...>& d, const CloneContext& c) {
    detail::CopyBindings(s.Bindings(), d.MutableBindings(), c);
  }
};

}  // namespace engine
