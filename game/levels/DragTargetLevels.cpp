/*
 * Decides what happens when a dragged object is let go in three puzzles. Awake calls Remember for
 * the draggable objects, and that start position is what ReturnWorld and StartWorld rely on later.
 * In Level028 and Level029 a drop that achieves nothing goes to Miss, which flashes the error mark
 * and sends the tool back. Level038 instead measures how far each person was moved and solves once
 * both are gone.
 */
#include "game/levels/DragTargetLevels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void ToolReturnLevel::Miss(const ObjectRef& tool) {
  engine::GameObject* go = tool.Get();
  if (!go) return;
  // The mark is placed before the tool goes back, so it flashes where the tool was dropped and not
  // at its start position.
  if (engine::GameObject* mark = Error.Get()) mark->GetTransform().SetPosition(go->GetTransform().Position());
  FlashOnly(Error, kErrorSeconds, Delay::Routine);
  ReturnWorld(tool);
}

// Level028 ------------------------------------------------------------------------------

void Level028::Awake() {
  Remember(Key);
  Remember(Hammer);
}

// The only way to solve this level is to knock. The `passed` test keeps a second knock from
// calling showCorrect again.
void Level028::knockDoor() {
  if (passed) return;
  SetShown(door, false);
  SetShown(openDoor, true);
  showCorrect();
}

// Letting go of the key is a miss wherever it lands, as no distance to the door is tested. The
// hammer below behaves the same way.
void Level028::keyDargEnd() {
  Miss(Key);
}
void Level028::HammerDargEnd() {
  Miss(Hammer);
}

void Level028::Register(engine::TypeBuilder<Level028>& t) {
  t.Check([](const Level028& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "door", c.door);
    Need(out, "openDoor", c.openDoor);
    Need(out, "Key", c.Key);
    Need(out, "Hammer", c.Hammer);
    Need(out, "Error", c.Error);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("door", &Level028::door).Field("openDoor", &Level028::openDoor).Field("Key", &Level028::Key);
  t.Field("Hammer", &Level028::Hammer).Field("Error", &Level028::Error);
  t.Method("knockDoor", &Level028::knockDoor)
      .Method("keyDargEnd", &Level028::keyDargEnd)
      .Method("HammerDargEnd", &Level028::HammerDargEnd);
}

// Level029 ------------------------------------------------------------------------------

void Level029::Awake() {
  Remember(pepper);
  Remember(fire);
  Remember(match);
}

void Level029::pepperDragEnd() {
  // A pepper that has been used is hidden, so a late drag end for it changes nothing and flashes
  // no error.
  if (!IsShown(pepper)) return;
  // A distance of exactly kUseDistance is still a miss.
  if (Distance2D(pepper.Get(), player.Get()) >= kUseDistance) return Miss(pepper);
  SetShown(player, false);
  SetShown(pepper, false);
  SetShown(fire, true);
  engine::GameObject* flame = fire.Get();
  // Moves the first child of `fire` under the level itself. From then on it doesn't follow `fire`
  // when that is dragged, and it isn't hidden along with it when fireDragEnd switches `fire` off.
  if (flame && flame->GetTransform().ChildCount() > 0)
    flame->GetTransform().GetChild(0)->SetParent(&GetTransform());
}

// Second step of the chain: pepperDragEnd shows `fire`, and dropping it near enough to the
// firewood swaps the wood for its finished form. The shown test also ignores a drag end after the
// fire has been used.
void Level029::fireDragEnd() {
  if (!IsShown(fire)) return;
  if (Distance2D(fire.Get(), Firewood.Get()) >= kUseDistance) return Miss(fire);
  SetShown(fire, false);
  SetShown(Firewood, false);
  SetShown(FirewoodFinish, true);
}

// The match has no use here, so each drop sends it back with the error flash.
void Level029::matchDragEng() {
  Miss(match);
}

void Level029::Register(engine::TypeBuilder<Level029>& t) {
  t.Check([](const Level029& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "pepper", c.pepper);
    Need(out, "player", c.player);
    Need(out, "fire", c.fire);
    Need(out, "Firewood", c.Firewood);
    Need(out, "FirewoodFinish", c.FirewoodFinish);
    Need(out, "Error", c.Error);
  });
  RegisterBase(t, "", "");
  t.Field("pepper", &Level029::pepper).Field("player", &Level029::player).Field("fire", &Level029::fire);
  t.Field("Firewood", &Level029::Firewood).Field("FirewoodFinish", &Level029::FirewoodFinish);
  t.Field("match", &Level029::match).Field("Error", &Level029::Error);
  t.Method("pepperDragEnd", &Level029::pepperDragEnd)
      .Method("fireDragEnd", &Level029::fireDragEnd)
      .Method("matchDragEng", &Level029::matchDragEng);
}

// Level038 ------------------------------------------------------------------------------

void Level038::Awake() {
  Remember(player);
  Remember(players);
}

// Measures the straight distance from the remembered start on x and y only, so a change in depth
// doesn't count. A person whose object is missing counts as not moved, and Check then doesn't try
// to hide it.
float Level038::Moved(const ObjectRef& person) const {
  const engine::GameObject* go = person.Get();
  if (!go) return 0.0f;
  const engine::Vector3 start = StartWorld(go);
  return engine::Vector2::Distance(go->GetTransform().Position().XY(), start.XY());
}

void Level038::OnPlayerdrag() {
  const float moved = Moved(player);
  engine::Log::Info(std::to_string(moved));
  Check(player, moved);
}

void Level038::OnPlayersdrag() {
  Check(players, Moved(players));
}

void Level038::Check(const ObjectRef& person, float moved) {
  // Hiding comes before the test below, so the drag that removes the second person also solves the
  // level. The order of the two doesn't matter, and a person moved by kOffDistance or less stays
  // visible and holds the solution back.
  if (moved > kOffDistance) SetShown(person, false);
  // Once solved, `passed` keeps another drag end from swapping the balance and calling showCorrect
  // again.
  if (passed || IsShown(player) || IsShown(players)) return;
  SetShown(balance, false);
  SetShown(balanceAfter, true);
  showCorrect();
}

void Level038::Register(engine::TypeBuilder<Level038>& t) {
  t.Check([](const Level038& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "player", c.player);
    Need(out, "players", c.players);
    Need(out, "balance", c.balance);
    Need(out, "balanceAfter", c.balanceAfter);
  });
  RegisterBase(t, "isPassed", "");
  t.Field("player", &Level038::player).Field("players", &Level038::players);
  t.Field("balance", &Level038::balance).Field("balanceAfter", &Level038::balanceAfter);
  t.Method("OnPlayerdrag", &Level038::OnPlayerdrag).Method("OnPlayersdrag", &Level038::OnPlayersdrag);
}

}  // namespace game
