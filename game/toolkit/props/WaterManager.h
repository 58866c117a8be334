#pragma once
// The particles of one playfield: the children of waterTran are water, those of rockTran lava.
// At creation each gets a Water (added ones take their container's type) and its physics
// layer ("water" or "rock"); the world's collision matrix for the two layers is set from the
// three switches. After aimNum neutralisations every particle left disappears. A particle that
// leaves the playfield (the `playfield` element's rect, or the canvas, widened by fallMargin)
// is taken out of the simulation.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/toolkit/props/Water.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class WaterManager : public engine::Component {
 public:
  static constexpr const char* kWaterLayer = "water";
  static constexpr const char* kRockLayer = "rock";

  engine::Handle<engine::GameObject> waterTran;
  engine::Handle<engine::GameObject> rockTran;
  std::vector<engine::Handle<Water>> waters;
  std::vector<engine::Handle<Water>> rocks;
  int aimNum = 10;
  int curNum = 0;
  engine::Handle<engine::GameObject> playfield;
  float fallMargin = 200.0f;
  bool waterHitsWater = true;
  bool rockHitsRock = true;
  bool waterHitsRock = true;

  // Hides both containers (level scripts call it before a replay).
  void HideAll();
  // One neutralisation.
  void KillInfo();
  bool IsKillAll() const { return _isKillAll; }
  // Particles taken out for leaving the playfield.
  int LostCount() const { return _lost; }

  std::string TypeName() const override { return "WaterManager"; }
  static void Register(engine::TypeBuilder<WaterManager>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Adopt(engine::GameObject& container, int type, int layer, std::vector<engine::Handle<Water>>& list,
             std::vector<engine::Handle<engine::Rigidbody2D>>& bodies);
  void DropLeavers(std::vector<engine::Handle<Water>>& list,
                   std::vector<engine::Handle<engine::Rigidbody2D>>& bodies, const engine::Rect& bounds);

  bool _isKillAll = false;
  bool _broken = false;
  bool _reported = false;
  int _lost = 0;
  static constexpr int kCheckEvery = 5;  // frames between checks for drops that left
  int _frame = 0;
  // The drops' bodies, in list order (their pose is read without walking the UI layout).
  std::vector<engine::Handle<engine::Rigidbody2D>> _waterBodies, _rockBodies;
};

}  // namespace game
