#pragma once
// A walking character of the pin-and-water playfields: the hero, an enemy or the one to be
// rescued. It walks on whatever carries it, turns at walls, dies in lava, picks up a weapon,
// beats or is eaten by an enemy, and collects the coins it touches. Level scripts read IsDie
// and bind collectCoinDo and SaveOneDo.
//
// Its object is a UI element with a Rigidbody2D (added if missing, gravity scale 100) and a
// solid collider; a trigger collider on a child of the body reaches the coins. A picked-up
// weapon goes to HandPoint (the character itself when unset).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Event.h"
#include "game/toolkit/props/AnimatorSet.h"

namespace engine {
class RectTransform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

enum class PeopleType { Chara = 0, Enemy = 1, Target = 2 };
enum class Status { Idle = 0, WalkLeft = 1, WalkRight = 2, None = 3 };

class People : public engine::Component, public engine::ContactHandler {
 public:
  static constexpr const char* Tag_wall = "wall";
  static constexpr const char* TAG_WEAPON = "weapon";
  static constexpr float kHeldWeaponRotation = -56.0f;

  PeopleType peopleType = PeopleType::Chara;
  Status curStatus = Status::Idle;
  bool isStartWalk = false;
  bool isDie = false;
  float speed = 1.5f;  // hundreds of anchored-position units per second
  bool isOpenCollect = true;
  engine::Handle<engine::GameObject> Weapon;
  engine::Handle<engine::GameObject> HandPoint;
  engine::Event<> collectCoinDo;
  engine::Event<> SaveOneDo;

  PeopleType GetPeopleType() const { return peopleType; }
  bool IsDie() const { return isDie; }
  void OpenCollect(bool open) { isOpenCollect = open; }
  void AwakeWalk() { isStartWalk = true; }
  void Idle();
  void WalkLeft();
  void WalkRight();
  // 1: burnt (the image turns black); 2: the death animation. Hidden 0.2 s later.
  void Die(int index);
  void Win();
  // Swings the held weapon twice; `done` runs after the swing. Without a weapon nothing happens.
  void Attack(std::function<void()> done);
  void AttackNow() { Attack(nullptr); }
  // The enemy's side of eating someone: "吃", then `eaten` (the victim's death), then it faces
  // left (it moves again only once walking is enabled again).
  void Eat(std::function<void()> eaten);
  AnimatorSet* Animator() const;

  void OnCollisionEnter(const engine::Collision2D& collision) override;
  void OnTriggerStay(engine::Collider2D& other) override;
  unsigned StaysWanted() const override { return engine::kTriggerStays; }

  std::string TypeName() const override { return "People"; }
  static void Register(engine::TypeBuilder<People>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void MeetPeople(People& other);
  void PickUp(engine::GameObject& weapon);

  engine::Handle<engine::Rigidbody2D> _body;
  engine::Handle<AnimatorSet> _animator;
  bool _pickingUp = false;
};

}  // namespace game
