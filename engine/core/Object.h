#pragma once
// The base of everything a handle can name: GameObjects and Components. Each live Object owns
// one slot of the process-wide object table; destroying the object bumps the slot's
// generation, so every handle taken before reads empty from then on, even after the slot is
// reused by a new object.
//
// The table is main-thread only: take, compare and copy handles anywhere, but resolve them
// (Handle::Get) only on the main thread, e.g. inside a MainThreadDispatcher job.

#include <cstdint>
#include <functional>

namespace engine {

// slot 0 is never handed out, so a zero id is the null handle.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;

  constexpr bool IsNull() const { return slot == 0; }
  constexpr uint64_t Packed() const { return (uint64_t(generation) << 32) | slot; }
  static constexpr ObjectId FromPacked(uint64_t v) {
    return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)};
  }
  constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
class Lifecycle;
}

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return _id; }

  // The live object behind `id`, or nullptr when it was destroyed (or id is null).
  static Object* Resolve(ObjectId id);
  // Number of live objects in the table (tests use it to check nothing leaks).
  static size_t LiveCount();

  // Runs `fn` once when the object behind `id` is destroyed, as its slot is released (before
  // its members are torn down); nothing happens when `id` names no live object (returns 0).
  // Main thread only. Events use it to drop listeners that belong to a destroyed owner.
  static uint64_t WatchRelease(ObjectId id, std::function<void()> fn);
  // Forgets a watch that has not fired yet; unknown tokens are ignored.
  static void UnwatchRelease(ObjectId id, uint64_t token);

 protected:
  Object();

 private:
  friend class detail::Lifecycle;
  // Frees the slot early, so handles read empty while the object is being torn down.
  void ReleaseSlot();

  ObjectId _id;
  bool _released = false;
  bool _watched = false;  // WatchRelease entries exist for this object
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  size_t operator()(const engine::ObjectId& id) const noexcept {
    return std::hash<uint64_t>{}(id.Packed());
  }
};
