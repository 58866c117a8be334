/*
 * Keeps a picture layer fixed while the lens that carries it moves, and checks each frame how near
 * the lens is to three items. The base class owns detection and the count; the derived levels
 * supply the reference position and decide what a found item does. Control runs from LateUpdate
 * through the virtual Found to CountFind, which Level030 reaches only after a flight when the slot
 * exists.
 */
#include "game/levels/LensLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace game {

void LensLevel::Awake() {
  PlaceLayer();
}

// Runs again each frame because the layer, once a child of the lens, is carried along by every
// drag.
void LensLevel::PlaceLayer() {
  if (engine::GameObject* layer = nudeWoman.Get()) layer->GetTransform().SetPosition(ReferencePosition());
}

void LensLevel::onDragStart() {
  engine::GameObject* layer = nudeWoman.Get();
  engine::GameObject* lens = prospec.Get();
  // Both objects are needed, as the layer becomes a child of the lens; if either is gone the drag
  // changes nothing.
  if (!layer || !lens) return;
  layer->SetActive(true);
  layer->GetTransform().SetParent(&lens->GetTransform());
  PlaceLayer();
}

// Solves directly, whatever the count is.
void LensLevel::onRightClk() {
  if (!passed) showCorrect();
}

void LensLevel::LateUpdate() {
  // Comes before the `passed` check so that the layer still stays put if the lens moves after the
  // level is solved.
  PlaceLayer();
  if (passed) return;
  const ObjectRef* items[3] = {&w1, &w2, &w3};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* item = items[i]->Get();
    if (_found[i] || !item) continue;
    if (Distance2D(prospec.Get(), item) < kFindDistance) {
      // Marked before Found runs, since the item may stay within range for many frames while it
      // fades or flies; it would otherwise be counted again.
      _found[i] = true;
      Found(i, *item);
    }
  }
}

void LensLevel::CountFind() {
  count += 1;
  // Two finds give 2 > 2, which is false; the third gives 3 > 2. `passed` matters when onRightClk
  // has solved the level while items are still in flight.
  if (count > 2 && !passed) showCorrect();
}

engine::Vector3 Level021::ReferencePosition() const {
  const engine::GameObject* picture = normalWoman.Get();
  return picture ? picture->GetTransform().Position() : GetTransform().Position();
}

void Level021::Found(int, engine::GameObject& item) {
  // An item without a Graphic just skips the fade and still counts, so the third find stays
  // reachable.
  if (auto* graphic = item.GetComponent<engine::Graphic>()) engine::tween::Fade(*graphic, 0.0f, kFadeSeconds);
  CountFind();
}

void Level021::Register(engine::TypeBuilder<Level021>& t) {
  t.Check([](const Level021& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "prospec", c.prospec);
    Need(out, "nudeWoman", c.nudeWoman);
    Need(out, "normalWoman", c.normalWoman);
    Need(out, "w1", c.w1);
    Need(out, "w2", c.w2);
    Need(out, "w3", c.w3);
  });
  RegisterLens(t);
}

engine::Vector3 Level030::ReferencePosition() const {
  const engine::GameObject* picture = normalWoman.Get();
  const engine::GameObject* parent = picture ? picture->Parent() : nullptr;
  return parent ? parent->GetTransform().Position() : GetTransform().Position();
}

void Level030::Found(int index, engine::GameObject& item) {
  const ObjectRef* slots[3] = {&w1Coll, &w2Coll, &w3Coll};
  engine::GameObject* slot = slots[index]->Get();
  // Without a slot there is no flight to end, so the find is counted at once.
  if (!slot) {
    CountFind();
    return;
  }
  item.GetTransform().SetParent(&slot->GetTransform());
  // The target is read once, at the start of the flight; a slot that moves later does not change
  // it.
  engine::tween::Move(item.GetTransform(), slot->GetTransform().Position(), kFlySeconds)
      ->OnComplete(Guarded([this] { CountFind(); }));
}

void Level030::Register(engine::TypeBuilder<Level030>& t) {
  t.Check([](const Level030& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "prospec", c.prospec);
    Need(out, "nudeWoman", c.nudeWoman);
    Need(out, "normalWoman", c.normalWoman);
    Need(out, "w1", c.w1);
    Need(out, "w2", c.w2);
    Need(out, "w3", c.w3);
    Need(out, "w1Coll", c.w1Coll);
    Need(out, "w2Coll", c.w2Coll);
    Need(out, "w3Coll", c.w3Coll);
  });
  RegisterLens(t);
  t.Field("w1Coll", &Level030::w1Coll).Field("w2Coll", &Level030::w2Coll).Field("w3Coll", &Level030::w3Coll);
}

}  // namespace game
