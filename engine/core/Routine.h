#pragma once
// Routines: C++20 coroutines started on a component and resumed by the frame loop.
//
//   engine::Routine Blink(Lamp* self) {            // prefer members: Routine Lamp::Blink()
//     for (int i = 0; i < 3; ++i) {
//       self->On();
//       co_await engine::WaitForSeconds(0.5f);      // scaled time; frozen at timeScale 0
//       self->Off();
//       co_await engine::NextFrame();
//     }
//     co_await FadeOut();                           // awaiting another Routine runs it inline
//   }
//   lamp->StartCoroutine(Blink(lamp));
//
// A Routine owns its coroutine frame (move-only); destroying or overwriting a Routine destroys
// the frame. The frame is also destroyed, with no further code run, when the owning component's
// object is destroyed or deactivated, or on StopCoroutine. Locals are destroyed normally, so
// RAII in a routine is safe. An exception escaping a routine is logged (type and object) and
// ends it; thrown inside an awaited child routine it propagates to the parent first.
//
// Awaiting: a routine may co_await only Routines and "waits". A wait is any type with
//   bool Poll(const engine::Time& time)       // true: resume now
// and optionally
//   void Begin(const engine::Time& time)      // called once as the routine suspends on it
//   R Result()                                // the value of the co_await expression
//   WakeTime Due() const                      // when Poll turns true, if the wait knows it
// Poll runs once per frame in the routines phase (after Update), never in the frame the wait
// began. A wait that owns resources (a shared_ptr, a std::function) needs a constructor; an
// aggregate of that kind is refused at compile time (see await_transform). A wait that needs data from
// another thread (an HTTP reply) keeps a shared state the worker fills through the MainThreadDispatcher; Poll
// just reads it. See README.md.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;

namespace detail {
struct RoutineEntry;
}

// Names a started routine; zero is null. Stale ids are ignored by StopCoroutine.
struct RoutineHandle {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const RoutineHandle&) const = default;
};

// When a wait will be ready, on one of the two clocks: lets an idle frame loop sleep until then
// instead of polling. Waits without Due() are polled every frame the loop runs.
struct WakeTime {
  bool realtime = false;  // RealtimeSinceStartup, else ScaledTime
  double at = 0.0;
};

template <class W>
concept RoutineWait = requires(W& w, const Time& time) {
  { w.Poll(time) } -> std::convertible_to<bool>;
};

class Routine;

namespace detail {

// The poll of whatever the innermost running routine waits on, type-erased. The wait object
// itself lives in the suspended coroutine frame until the routine resumes.
struct WaitSlot {
  bool (*poll)(void* wait, const Time& time) = nullptr;
  void* wait = nullptr;
  bool (*due)(const void* wait, WakeTime& out) = nullptr;  // null: the wait has no Due()
};

class RoutinePromise {
 public:
  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { exception = std::current_exception(); }

  template <RoutineWait W>
  auto await_transform(W&& wait);
  auto await_transform(Routine&& child);
  auto await_transform(Routine& child);
  // Only Routines and waits can be awaited: other awaitables would suspend outside the
  // scheduler's knowledge and never resume.
  template <class Other>
    requires(!RoutineWait<Other> && !std::is_same_v<std::remove_cvref_t<Other>, Routine>)
  void await_transform(Other&&) = delete;

  RoutineEntry* entry = nullptr;  // set when started (root) or awaited (child)
  std::coroutine_handle<RoutinePromise> parent;
  std::exception_ptr exception;
};

const Time& EntryTime(RoutineEntry* entry);
void EntrySetWait(RoutineEntry* entry, WaitSlot slot);
void EntrySetActive(RoutineEntry* entry, std::coroutine_handle<RoutinePromise> active);

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  // Destroys the live frame it overwrites.
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool Done() const { return !_h || _h.done(); }
  void Reset() {
    if (_h) std::exchange(_h, {}).destroy();
  }
  Handle Native() const { return _h; }
  Handle Release() { return std::exchange(_h, {}); }

 private:
  Handle _h;
};

// ---------------------------------------------------------------------------------------------
// Built-in waits
// ---------------------------------------------------------------------------------------------

// Scaled seconds: does not advance while timeScale is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(double seconds_) : seconds(seconds_) {}
  void Begin(const Time& time) { until = time.ScaledTime() + seconds; }
  bool Poll(const Time& time) const { return time.ScaledTime() >= until - 1e-9; }
  WakeTime Due() const { return {false, until}; }
  double seconds;
  double until = 0.0;
};

// Real seconds: runs on while the game is paused.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double seconds_) : seconds(seconds_) {}
  void Begin(const Time& time) { until = time.RealtimeSinceStartup() + seconds; }
  bool Poll(const Time& time) const { return time.RealtimeSinceStartup() >= until - 1e-9; }
  WakeTime Due() const { return {true, until}; }
  double seconds;
  double until = 0.0;
};

// Resumes in the routines phase of the next frame.
struct NextFrame {
  void Begin(const Time& time) { frame = time.FrameCount(); }
  bool Poll(const Time& time) const { return time.FrameCount() > frame; }
  uint64_t frame = 0;
};

// Resumes in the first routines phase (from the next frame on) in which the predicate is true.
// The predicate runs on the main thread; capture handles, not raw pointers, if it reads objects
// that may be destroyed meanwhile.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> predicate_) : predicate(std::move(predicate_)) {}
  bool Poll(const Time&) const { return predicate(); }
  std::function<bool()> predicate;
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> predicate_) : predicate(std::move(predicate_)) {}
  bool Poll(const Time&) const { return !predicate(); }
  std::function<bool()> predicate;
};

// ---------------------------------------------------------------------------------------------
// Implementation of the awaiters (header-only because they are templates)
// ---------------------------------------------------------------------------------------------
namespace detail {

template <class W>
concept HasBegin = requires(W& w, const Time& t) { w.Begin(t); };
template <class W>
concept HasResult = requires(W& w) { w.Result(); };
template <class W>
concept HasDue = requires(const W& w) {
  { w.Due() } -> std::convertible_to<WakeTime>;
};

template <class W>
struct WaitAwaiter {
  W wait;  // a value for rvalue waits, a reference for lvalue ones

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutineEntry* entry = h.promise().entry;
    using Plain = std::remove_reference_t<W>;
    if constexpr (HasBegin<Plain>) wait.Begin(EntryTime(entry));
    WaitSlot slot{
        [](void* w, const Time& t) -> bool { return static_cast<bool>(static_cast<Plain*>(w)->Poll(t)); },
        static_cast<void*>(&wait)};
    if constexpr (HasDue<Plain>) {
      slot.due = [](const void* w, WakeTime& out) {
        out = static_cast<const Plain*>(w)->Due();
        return true;
      };
    }
    EntrySetWait(entry, slot);
  }
  decltype(auto) await_resume() {
    if constexpr (HasResult<std::remove_reference_t<W>>) {
      return wait.Result();
    }
  }
};

struct ChildAwaiter {
  Routine::Handle child;

  bool await_ready() const noexcept { return !child || child.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent) {
    child.promise().parent = parent;
    child.promise().entry = parent.promise().entry;
    EntrySetActive(parent.promise().entry, child);
    return child;  // runs the child at once, on this same routine
  }
  void await_resume() {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
  }
};

template <RoutineWait W>
auto RoutinePromise::await_transform(W&& wait) {
  using Plain = std::remove_cvref_t<W>;
  // GCC 12 destroys a braced aggregate temporary in a co_await operand twice; a constructor
  // avoids it. Trivially destructible aggregates (NextFrame) are unaffected.
  static_assert(!std::is_rvalue_reference_v<W&&> || !std::is_aggregate_v<Plain> ||
                    std::is_trivially_destructible_v<Plain>,
                "give this wait type a constructor: aggregate waits with members that own "
                "resources are destroyed twice when awaited as temporaries");
  return WaitAwaiter<W>{std::forward<W>(wait)};
}

// The child Routine object stays in the parent's frame for the whole co_await, so it owns
// (and on a stop, destroys) the child's frame.
inline auto RoutinePromise::await_transform(Routine&& child) { return ChildAwaiter{child.Native()}; }
inline auto RoutinePromise::await_transform(Routine& child) { return ChildAwaiter{child.Native()}; }

inline Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

}  // namespace detail

}  // namespace engine
