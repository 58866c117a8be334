#pragma once
// The lens reveal shared by Level021 and Level030: a hidden layer that is seen only through
// the lens `prospec` and stays still while the lens moves; the lens finds each of w1, w2, w3
// by coming within 40 of it, and the third find solves.
//
//   creation     the hidden layer is placed on the reference position
//   onDragStart  it is shown, made a child of the lens and placed there again
//   LateUpdate   it is put back on the reference position, then every item not yet found and
//                within 40 of the lens is found (several in one frame)

#include <array>

#include "game/levels/LevelScript.h"

namespace game {

class LensLevel : public LevelScript {
 public:
  static constexpr float kFindDistance = 40.0f;

  ObjectRef prospec;      // the lens
  ObjectRef nudeWoman;    // the hidden layer
  ObjectRef normalWoman;  // the picture the hidden layer lines up with
  ObjectRef w1, w2, w3;   // the hidden items
  int count = 0;

  void onDragStart();
  void onRightClk();

  bool IsFound(int index) const { return _found[index]; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  // Where the hidden layer sits.
  virtual engine::Vector3 ReferencePosition() const = 0;
  // Item `index` was just found; the count must rise here or later.
  virtual void Found(int index, engine::GameObject& item) = 0;
  void CountFind();

  template <class T>
  static void RegisterLens(engine::TypeBuilder<T>& t);

 private:
  void PlaceLayer();
  std::array<bool, 3> _found{};
};

// Found items fade out over 0.5 s; the count rises at once.
class Level021 : public LensLevel {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static void Register(engine::TypeBuilder<Level021>& t);
  std::string TypeName() const override { return "Level021"; }

 protected:
  engine::Vector3 ReferencePosition() const override;
  void Found(int index, engine::GameObject& item) override;
};

// Found items become children of their slots and fly there over 0.3 s; the count rises when
// each flight ends. The hidden layer follows the parent of normalWoman.
class Level030 : public LensLevel {
 public:
  static constexpr float kFlySeconds = 0.3f;
  ObjectRef w1Coll, w2Coll, w3Coll;
  static void Register(engine::TypeBuilder<Level030>& t);
  std::string TypeName() const override { return "Level030"; }

 protected:
  engine::Vector3 ReferencePosition() const override;
  void Found(int index, engine::GameObject& item) override;
};

}  // namespace game

template <class T>
void game::LensLevel::RegisterLens(engine::TypeBuilder<T>& t) {
  RegisterBase(t, "isPassed", "");
  t.Field("prospec", &LensLevel::prospec)
      .Field("nudeWoman", &LensLevel::nudeWoman)
      .Field("normalWoman", &LensLevel::normalWoman)
      .Field("w1", &LensLevel::w1)
      .Field("w2", &LensLevel::w2)
      .Field("w3", &LensLevel::w3)
      .Field("count", &LensLevel::count);
  t.Method("onDragStart", &LensLevel::onDragStart).Method("onRightClk", &LensLevel::onRightClk);
}
