#pragma once
// A list of listeners raised by a widget (a click, an edited text). Invoke runs them in the
// order added, over a copy, so a listener may add or remove listeners (the change applies to
// the next Invoke). Listeners that outlive their object must check a handle.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  uint64_t AddListener(Listener fn) {
    uint64_t id = _next++;
    _listeners.emplace_back(id, std::move(fn));
    return id;
  }
  void RemoveListener(uint64_t id) {
    std::erase_if(_listeners, [id](const auto& e) { return e.first == id; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  size_t ListenerCount() const { return _listeners.size(); }

  void Invoke(Args... args) const {
    auto copy = _listeners;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<uint64_t, Listener>> _listeners;
  uint64_t _next = 1;
};

}  // namespace engine
