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
//
// A code listener should name its owner: AddListener(*this, fn). It is then dropped both ways:
// when the owner is destroyed the event forgets it (it never runs again, even if the owner's
// slot is reused), and when the event goes first the owner's watch is withdrawn, so neither
// side keeps anything of the other. An owner-less listener must check handles itself.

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

// The listeners of one event. Shared so that an owner's release watch can reach it weakly.
template <class L>
class ListenerTable : public std::enable_shared_from_this<ListenerTable<L>> {
 public:
  struct Entry {
    uint64_t id;
    ObjectId owner;  // null for an owner-less listener
    uint64_t watch;  // the owner's release watch
    std::shared_ptr<L> fn;
  };
  ListenerTable() = default;
  ListenerTable(const ListenerTable&) = delete;
  ListenerTable& operator=(const ListenerTable&) = delete;
  ~ListenerTable() { Clear(); }

  uint64_t Add(ObjectId owner, L fn) {
    const uint64_t id = NextListenerId();
    uint64_t watch = 0;
    if (!owner.IsNull()) {
      std::weak_ptr<ListenerTable> self = this->weak_from_this();
      watch = Object::WatchRelease(owner, [self, id] {
        if (auto t = self.lock()) t->DropWatched(id);
      });
      if (!watch) return 0;  // the owner is already gone: nothing to listen for
    }
    entries.push_back({id, owner, watch, std::make_shared<L>(std::move(fn))});
    return id;
  }
  void Remove(uint64_t id) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->id == id) {
        if (it->watch) Object::UnwatchRelease(it->owner, it->watch);
        entries.erase(it);
        return;
      }
  }
  void Clear() {
    for (const Entry& e : entries)
      if (e.watch) Object::UnwatchRelease(e.owner, e.watch);
    entries.clear();
  }
  // The owner is being destroyed: its watch has fired already.
  void DropWatched(uint64_t id) {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
  }

  std::vector<Entry> entries;
};
}  // namespace detail

template <class... A>
class Event {
  static_assert(sizeof...(A) <= 1, "an event carries at most one argument");

 public:
  using Listener = std::function<void(const A&...)>;

  Event() = default;
  // A copy takes the bindings only; code listeners stay with the event they were added to.
  Event(const Event& other) : _bindings(other._bindings) {}
  Event& operator=(const Event& other) {
    if (this != &other) _bindings = other._bindings;
    return *this;
  }

  void Invoke(const A&... args) const {
    // Bindings and listeners may change while running: walk copies.
    if (!_bindings.empty()) {
      auto bindings = _bindings;
      for (const EventBinding& b : bindings) b.Call(ArgOf(args...));
    }
    if (!_table->entries.empty()) {
      auto listeners = _table->entries;
      std::weak_ptr<detail::ListenerTable<Listener>> table = _table;
      for (const auto& entry : listeners) {
        // The event went with its object during this Invoke: stop. A listener whose owner
        // died earlier in this Invoke does not run.
        if (table.expired()) break;
        if (!entry.owner.IsNull() && !Object::Resolve(entry.owner)) continue;
        if (entry.fn) (*entry.fn)(args...);
      }
    }
  }

  // An owner-less listener: it runs until removed, so it must check handles itself.
  ListenerId AddListener(Listener listener) { return ListenerId{_table->Add({}, std::move(listener))}; }
  // A listener that belongs to `owner` (a component or an object): dropped when either the
  // owner or this event is destroyed. Returns a null id when the owner is already gone.
  ListenerId AddListener(const Object& owner, Listener listener) {
    return ListenerId{_table->Add(owner.Id(), std::move(listener))};
  }
  void RemoveListener(ListenerId id) { _table->Remove(id.id); }
  void RemoveAllListeners() { _table->Clear(); }
  size_t ListenerCount() const { return _table->entries.size(); }

  const std::vector<EventBinding>& Bindings() const { return _bindings; }
  std::vector<EventBinding>& MutableBindings() { return _bindings; }

 private:
  static const void* ArgOf() { return nullptr; }
  template <class X>
  static const void* ArgOf(const X& x) {
    return &x;
  }

  std::vector<EventBinding> _bindings;
  std::shared_ptr<detail::ListenerTable<Listener>> _table =
      std::make_shared<detail::ListenerTable<Listener>>();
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
