/*
 * Keeps the program-wide table of layer names and the per-layer bit rows that say which layers
 * collide. The name functions share one table behind a mutex, while a CollisionMatrix is a plain
 * value without a lock.
 */
#include "engine/physics/PhysicsLayers.h"

#include <mutex>

namespace engine {
namespace {

struct LayerNames {
  std::mutex mutex;
  // An empty string marks a free index.
  std::array<std::string, PhysicsLayers::kCount> names{"Default"};
};

// Built on first use, so it is ready even for callers that run during static initialisation.
LayerNames& Names() {
  static LayerNames n;
  return n;
}

}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  for (int i = 0; i < kCount; ++i)
    if (n.names[static_cast<size_t>(i)] == name) return i;
  // Search and assignment happen under one lock, so two threads asking for the same new name get
  // the same index.
  for (int i = 1; i < kCount; ++i) {
    if (n.names[static_cast<size_t>(i)].empty()) {
      n.names[static_cast<size_t>(i)] = std::string(name);
      return i;
    }
  }
  return -1;
}

int PhysicsLayers::FindLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  for (int i = 0; i < kCount; ++i)
    if (n.names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  return n.names[static_cast<size_t>(layer)];
}

void PhysicsLayers::ResetNames() {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  for (auto& s : n.names) s.clear();
  n.names[0] = "Default";
}

void CollisionMatrix::SetCollides(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= PhysicsLayers::kCount || b >= PhysicsLayers::kCount) return;
  // Writing both directions keeps the matrix symmetric: for layers 2 and 5, bit 5 of row 2 and bit
  // 2 of row 5 change together.
  auto set = [&](int row, int col) {
    uint32_t bit = 1u << col;
    auto& r = _rows[static_cast<size_t>(row)];
    r = collide ? (r | bit) : (r & ~bit);
  };
  set(a, b);
  set(b, a);
}

bool CollisionMatrix::Collides(int a, int b) const {
  if (a < 0 || b < 0 || a >= PhysicsLayers::kCount || b >= PhysicsLayers::kCount) return false;
  return (_rows[static_cast<size_t>(a)] >> b) & 1u;
}

}  // namespace engine
