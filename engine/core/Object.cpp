#include "engine/core/Object.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Index 0 stays unused so that a zero id is null. Freed slots are reused last-freed first; the
// generation bump on release is what keeps old handles from answering for the new tenant.
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;

  ObjectId Acquire(Object* object) {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].object = object;
    ++live;
    return {index, slots[index].generation};
  }

  void Release(ObjectId id) {
    Slot& slot = slots[id.slot];
    slot.object = nullptr;
    // Generation 0 is skipped on wrap-around so that {slot, 0} never matches a live object.
    if (++slot.generation == 0) slot.generation = 1;
    freeList.push_back(id.slot);
    --live;
  }

  Object* Resolve(ObjectId id) const {
    if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
    const Slot& slot = slots[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
};

ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable();  // never freed: objects may outlive statics
  return *table;
}

// Release watches by packed id; only objects that have one appear here.
struct ReleaseWatch {
  uint64_t token;
  std::function<void()> fn;
};
std::unordered_map<uint64_t, std::vector<ReleaseWatch>>& Watches() {
  static auto* watches = new std::unordered_map<uint64_t, std::vector<ReleaseWatch>>();
  return *watches;
}

}  // namespace

uint64_t Object::WatchRelease(ObjectId id, std::function<void()> fn) {
  Object* object = Resolve(id);
  if (!object || object->_released || !fn) return 0;
  static uint64_t next = 0;
  const uint64_t token = ++next;
  Watches()[id.Packed()].push_back({token, std::move(fn)});
  object->_watched = true;
  return token;
}

void Object::UnwatchRelease(ObjectId id, uint64_t token) {
  auto it = Watches().find(id.Packed());
  if (it == Watches().end()) return;
  std::erase_if(it->second, [token](const ReleaseWatch& w) { return w.token == token; });
  if (it->second.empty()) Watches().erase(it);
}

Object::Object() : _id(Table().Acquire(this)) {}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
  if (_released) return;
  _released = true;
  const ObjectId id = _id;
  Table().Release(_id);
  if (!_watched) return;
  _watched = false;
  auto it = Watches().find(id.Packed());
  if (it == Watches().end()) return;
  std::vector<ReleaseWatch> fire = std::move(it->second);
  Watches().erase(it);
  for (ReleaseWatch& w : fire) w.fn();
}

Object* Object::Resolve(ObjectId id) { return Table().Resolve(id); }

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
