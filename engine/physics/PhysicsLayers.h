#pragma once
// Named physics layers (the GameObject::layer index, 0..31) shared by the whole program, and
// the collision matrix type each PhysicsWorld keeps. Layer 0 is "Default"; content names the
// rest ("water", "rock"), and the first use of a new name takes the next free index.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  // The index of `name`, assigning the next free one on first use; -1 when all 32 are taken.
  static int NameToLayer(std::string_view name);
  // The index of `name` if it was ever assigned, else -1 (never assigns).
  static int FindLayer(std::string_view name);
  // "" for an unassigned index.
  static std::string LayerToName(int layer);
  // A bit per named layer; unknown names are skipped.
  template <class... Names>
  static uint32_t Mask(Names... names) {
    uint32_t mask = 0;
    ((mask |= Bit(FindLayer(names))), ...);
    return mask;
  }
  // Forgets every name but "Default" (tests).
  static void ResetNames();

 private:
  static uint32_t Bit(int layer) { return layer < 0 ? 0u : 1u << layer; }
};

// Which layer pairs collide; symmetric. Everything collides with everything by default.
class CollisionMatrix {
 public:
  CollisionMatrix() { _rows.fill(PhysicsLayers::kAllLayers); }
  void SetCollides(int a, int b, bool collide);
  bool Collides(int a, int b) const;
  uint32_t Row(int layer) const { return _rows[static_cast<size_t>(layer & 31)]; }

 private:
  std::array<uint32_t, PhysicsLayers::kCount> _rows;
};

}  // namespace engine
