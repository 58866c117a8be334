/*
 * Walks a character and settles what it runs into. Update moves it while isStartWalk is set and
 * isDie is not, with curStatus giving the direction; OnCollisionEnter changes that state and hands
 * meetings to MeetPeople and weapons to PickUp. The Weapon handle decides a fight: an armed hero
 * kills the enemy, an unarmed one is eaten. Tween and timer callbacks hold handles and test them,
 * because the character or weapon may be gone by the time they run.
 */
#include "game/toolkit/props/People.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/toolkit/props/AnimatorSet.h"
#include "game/toolkit/props/Coin.h"
#include "game/toolkit/props/PropsSupport.h"
#include "game/toolkit/props/Water.h"

namespace game {
namespace {

// Vertical speeds up to this count as standing on something.
constexpr float kStandingSpeed = 0.1f;

}  // namespace

void People::Awake() {
  engine::Rigidbody2D* rb = GetGameObject().GetComponent<engine::Rigidbody2D>();
  if (!rb) rb = GetGameObject().AddComponent<engine::Rigidbody2D>();
  // Applied to a body that was already there as well, overriding the gravity scale it had.
  rb->gravityScale = 100.0f;
  _body = rb;
  AnimatorSet* a = GetGameObject().GetComponent<AnimatorSet>();
  if (!a) a = GetGameObject().AddComponent<AnimatorSet>();
  _animator = a;
}

AnimatorSet* People::Animator() const {
  return _animator.Get();
}

void People::Update() {
  if (!isStartWalk || isDie) return;
  switch (curStatus) {
    case Status::WalkLeft:
    case Status::WalkRight: {
      engine::Rigidbody2D* rb = _body.Get();
      // curStatus is left alone, so the character walks on in the same direction once it lands.
      // Without a body the test is skipped and it walks regardless.
      if (rb && std::fabs(rb->Velocity().y) > kStandingSpeed) break;  // in the air
      const float sign = curStatus == Status::WalkLeft ? -1.0f : 1.0f;
      // At the default speed of 1.5 this is 150 units a second, or 3 units in a frame of 0.02 s.
      if (engine::RectTransform* rt = GetGameObject().GetRectTransform())
        rt->anchoredPosition.x += sign * 100.0f * speed * GetTime().DeltaTime();
      if (AnimatorSet* a = Animator()) curStatus == Status::WalkLeft ? a->WalkLeft() : a->WalkRight();
      break;
    }
    case Status::Idle:
      Idle();
      break;
    case Status::None:
      break;
  }
}

// Idle is a request, not a lasting state: this moves on to None and also switches walking off. A
// character still at the default Idle when AwakeWalk is called is therefore stopped by its next
// Update, so a direction has to be chosen before that.
void People::Idle() {
  curStatus = Status::None;
  isStartWalk = false;
  if (AnimatorSet* a = Animator()) a->Idle();
}

// Sets direction and animation only; the character moves once isStartWalk is set too.
void People::WalkLeft() {
  curStatus = Status::WalkLeft;
  if (AnimatorSet* a = Animator()) a->WalkLeft();
}

void People::WalkRight() {
  curStatus = Status::WalkRight;
  if (AnimatorSet* a = Animator()) a->WalkRight();
}

// Unlike Idle this leaves isStartWalk as it was, so a later WalkLeft or WalkRight can set a
// walking character moving again without AwakeWalk.
void People::Win() {
  curStatus = Status::None;
  if (AnimatorSet* a = Animator()) a->Idle();
}

// isDie is set at once, which stops Update and further contacts during the 0.2 s before the object
// is hidden. An index other than 1 or 2 gives no visible sign before that.
void People::Die(int index) {
  curStatus = Status::None;
  isDie = true;
  if (index == 2) {
    if (AnimatorSet* a = Animator()) a->Die();
  } else if (index == 1) {
    if (auto* image = GetGameObject().GetComponent<engine::Image>())
      image->color = engine::Color{0.0f, 0.0f, 0.0f, image->color.a};
  }
  engine::Handle<engine::GameObject> self(&GetGameObject());
  GetEngine().Timers().After(
      0.2,
      [self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
      },
      engine::ObjectHandle(this));
}

void People::Attack(std::function<void()> done) {
  engine::GameObject* weapon = Weapon.Get();
  if (!weapon) return;
  engine::Transform& t = weapon->GetTransform();
  engine::Handle<engine::GameObject> w(weapon);
  engine::tween::LocalRotate(t, 0.0f, 0.2f)->SetLoops(2)->OnComplete([w, done] {
    if (engine::GameObject* go = w.Get()) go->GetTransform().SetLocalRotation(kHeldWeaponRotation);
    if (done) done();
  });
  // The two swings of 0.2 s take about 0.4 s, so the weapon rests in its held pose for about 0.2 s
  // before it is hidden. The Weapon handle is not cleared: the character still counts as armed and
  // PickUp takes no other weapon.
  GetEngine().Timers().After(
      0.6,
      [w] {
        if (engine::GameObject* go = w.Get()) go->SetActive(false);
      },
      engine::ObjectHandle(this));
}

void People::Eat(std::function<void()> eaten) {
  engine::Log::Info("吃");
  if (eaten) eaten();
  curStatus = Status::WalkLeft;
}

// Contacts, in this order: lava, another character, a wall, a weapon.
void People::OnCollisionEnter(const engine::Collision2D& collision) {
  if (isDie) return;
  engine::Collider2D& other = *collision.otherCollider;
  if (Water* w = OnColliderOrBody<Water>(other); w && w->getWaterType() == WaterType::rock) {
    Die(1);
    return;
  }
  if (People* p = OnColliderOrBody<People>(other); p && p != this) {
    MeetPeople(*p);
    return;
  }
  // Only curStatus flips here; the next Update on the ground starts the matching animation. A
  // character in Idle or None is not turned.
  if (other.GetGameObject().CompareTag(Tag_wall)) {
    if (curStatus == Status::WalkRight)
      curStatus = Status::WalkLeft;
    else if (curStatus == Status::WalkLeft)
      curStatus = Status::WalkRight;
    return;
  }
  if (peopleType == PeopleType::Chara && other.GetGameObject().CompareTag(TAG_WEAPON))
    PickUp(other.GetGameObject());
}

// Branches on this side's type, so the outcome holds whichever side is notified first. An enemy
// called first against an armed hero only goes idle, and the hero's own call then kills it. An
// unarmed hero matches no branch for an enemy and is eaten in the enemy's call. An enemy eats
// whoever it meets alive and unarmed, a Target included.
void People::MeetPeople(People& other) {
  if (peopleType == PeopleType::Chara && other.peopleType == PeopleType::Target) {
    curStatus = Status::None;
    Win();
    other.Win();
    SaveOneDo.Invoke();
  } else if (peopleType == PeopleType::Chara && other.peopleType == PeopleType::Enemy && !other.isDie &&
             Weapon) {
    other.Die(1);
    Attack(nullptr);
  } else if (peopleType == PeopleType::Enemy) {
    Idle();
    if (!other.Weapon && !other.isDie) {
      engine::Handle<People> victim(&other);
      Eat([victim] {
        if (People* v = victim.Get()) v->Die(2);
      });
    }
  }
}

void People::PickUp(engine::GameObject& weapon) {
  // Weapon is set only when the flight ends, so _pickingUp keeps a second weapon out during those
  // 0.2 s. Until then the character still counts as unarmed to an enemy.
  if (Weapon || _pickingUp) return;
  _pickingUp = true;
  for (auto* c : weapon.GetComponents<engine::Collider2D>()) c->SetEnabled(false);
  // A loose weapon stops falling while it flies to the hand.
  if (auto* rb = weapon.GetComponent<engine::Rigidbody2D>()) rb->SetEnabled(false);
  engine::GameObject* hand = HandPoint.Get() ? HandPoint.Get() : &GetGameObject();
  engine::Handle<People> self(this);
  engine::Handle<engine::GameObject> w(&weapon);
  // The hand's position is read once, so a character that walks on leaves the flight's end point
  // behind. On arrival the weapon is parented to the character itself, not to HandPoint.
  engine::tween::Move(weapon.GetTransform(), hand->GetTransform().Position(), 0.2f)->OnComplete([self, w] {
    People* p = self.Get();
    engine::GameObject* go = w.Get();
    if (!p || !go) return;
    go->GetTransform().SetParent(&p->GetTransform(), true);
    go->GetTransform().SetLocalRotation(kHeldWeaponRotation);
    p->Weapon = go;
    p->_pickingUp = false;
  });
}

// Works on stays, not on entry, so a coin already within reach is still taken when OpenCollect
// switches collecting on.
void People::OnTriggerStay(engine::Collider2D& other) {
  if (peopleType != PeopleType::Chara || isDie || !isOpenCollect) return;
  Coin* coin = OnColliderOrBody<Coin>(other);
  if (!coin || !coin->isEnable) return;
  engine::Handle<People> self(this);
  // The coin flies to where the character stands now and does not follow it; collectCoinDo is
  // raised when the flight is over.
  const engine::Vector3 at = GetTransform().Position();
  coin->CollectCoin({at.x, at.y}, [self] {
    if (People* p = self.Get()) p->collectCoinDo.Invoke();
  });
}

void People::Register(engine::TypeBuilder<People>& t) {
  t.Field("peopleType", &People::peopleType)
      .Field("curStatus", &People::curStatus)
      .Field("isStartWalk", &People::isStartWalk)
      .Field("isDie", &People::isDie)
      .Field("speed", &People::speed)
      .Field("isOpenCollect", &People::isOpenCollect)
      .Field("Weapon", &People::Weapon)
      .Field("HandPoint", &People::HandPoint)
      .Field("collectCoinDo", &People::collectCoinDo)
      .Field("SaveOneDo", &People::SaveOneDo);
  // Attack is published through AttackNow, which takes no argument, as Attack itself needs a
  // callback.
  t.Method("OpenCollect", &People::OpenCollect)
      .Method("AwakeWalk", &People::AwakeWalk)
      .Method("Idle", &People::Idle)
      .Method("WalkLeft", &People::WalkLeft)
      .Method("WalkRight", &People::WalkRight)
      .Method("Die", &People::Die)
      .Method("Win", &People::Win)
      .Method("Attack", &People::AttackNow);
}

}  // namespace game
