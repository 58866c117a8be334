/*
 * Runs a puzzle in which a figure, once tapped often enough, is dragged onto a tree to release the
 * money. OnClickRedMan counts taps and sets isBig; OnDragEnd sends stray objects home or drops the
 * figure on the tree, and isBig then decides what follows the shake. ShankTree takes the next step
 * as a callback, so a plain tap and a drop share one shake. FlyLeaf moves the money along points
 * collected in Awake, and OnClickCoin finishes the level.
 */
#include "game/levels/Level045M.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/ScreenSpace.h"

namespace game {

namespace {
engine::Button* ButtonOf(const ObjectRef& object) {
  engine::GameObject* go = object.Get();
  return go ? go->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void Level045M::Awake() {
  if (engine::Button* b = treeBtn.Get()) Subscribe(b->onClick, [this] { OnClickTree(); });
  if (engine::Button* b = ButtonOf(money)) Subscribe(b->onClick, [this] { OnClickCoin(); });
  if (engine::Button* b = ButtonOf(redMan)) Subscribe(b->onClick, [this] { OnClickRedMan(); });
  snowManStartPos = screen::AnchoredOf(snowMan.Get());
  bucketStartPos = screen::AnchoredOf(bucket.Get());
  redManStartPos = screen::AnchoredOf(redMan.Get());
  // The children of path give the route in child order, as world positions, which FlyLeaf hands to
  // the path tween.
  pathPoints.clear();
  if (engine::GameObject* p = path.Get())
    for (const auto& point : p->Children()) pathPoints.push_back(point->GetTransform().Position());
}

// The object cannot be grabbed while it glides home. The callback holds a handle instead of the
// raw pointer, as the object may be gone when the tween ends. Callers must pass a non-null object.
void Level045M::Back(engine::GameObject* object, engine::Vector2 to) {
  screen::SetTouchTarget(object, false);
  engine::Handle<engine::GameObject> held(object);
  engine::tween::AnchorPos(*object->GetRectTransform(), to, kReturnSeconds)->OnComplete(Guarded([held] {
    screen::SetTouchTarget(held.Get(), true);
  }));
}

void Level045M::OnDragEnd(const engine::Gesture& gesture) {
  engine::GameObject* element = gesture.PickedUIElement();
  if (!element || passed) return;
  if (element == snowMan.Get()) return Back(element, snowManStartPos);
  if (element == bucket.Get()) return Back(element, bucketStartPos);
  if (element != redMan.Get()) return;
  engine::RectTransform* man = element->GetRectTransform();
  engine::RectTransform* spot = tartgetRect.Get();
  // The reach is half the figure's height: a height of 120 passes 60. A miss, or a missing spot,
  // sends him home.
  if (!spot || !screen::IsInArea(*man, *spot, man->sizeDelta.y / 2.0f)) return Back(element, redManStartPos);
  screen::SetTouchTarget(element, false);
  engine::tween::Scale(element->GetTransform(), 0.3f, 0.2f);
  engine::tween::AnchorPos(*man, spot->anchoredPosition, 0.2f)->OnComplete(Guarded([this] {
    // Copied on arrival, so the outcome is fixed before the 1 s shake begins.
    const bool big = isBig;
    // Keeps a tap from starting a second shake over this one. It is enabled again only when the
    // figure was too small; after a success the tree stays off.
    screen::SetButtonEnabled(treeBtn, false);
    ShankTree(1.0f, 20, [this, big] {
      if (big) {
        SetShown(money, true);
        if (engine::Image* img = imgMoneyTree.Get()) img->SetEnabled(false);
        FlyLeaf();
        return;
      }
      screen::SetButtonEnabled(treeBtn, true);
      if (engine::GameObject* m = redMan.Get()) {
        // Undoes the shrink to 0.3 and the touch lock, then places him at his start at once,
        // without a glide.
        m->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        screen::SetTouchTarget(m, true);
        screen::SetAnchored(m, redManStartPos);
      }
    });
  }));
}

// After seven taps 7 > 7 is still false; the eighth makes 8 > 7 true and turns on his first child.
// Further taps return early. The count survives a failed drop, so taps add up over several tries.
void Level045M::OnClickRedMan() {
  if (isBig) return;
  ++count;
  if (count > kTapsToGrow) {
    isBig = true;
    if (engine::GameObject* m = redMan.Get())
      if (!m->Children().empty()) m->Children().front()->SetActive(true);
  }
}

void Level045M::OnClickTree() {
  screen::SetButtonEnabled(treeBtn, false);
  ShankTree(1.0f, 20, [this] { screen::SetButtonEnabled(treeBtn, true); });
}

// With no tree to shake, the callback runs immediately, so callers that disabled a button still
// get to enable it.
void Level045M::ShankTree(float duration, int vibrato, std::function<void()> then) {
  engine::RectTransform* t = tree.Get();
  if (!t) {
    if (then) then();
    return;
  }
  engine::tween::ShakeRotation(*t, duration, 20.0f, vibrato, 20.0f, true)
      ->OnComplete(Guarded(std::move(then)));
}

void Level045M::FlyLeaf() {
  engine::GameObject* m = money.Get();
  if (!m) return;
  // The money cannot be tapped in flight; arrive unlocks it, directly when there are no path
  // points.
  if (engine::Button* b = ButtonOf(money)) b->interactable = false;
  auto arrive = Guarded([this] {
    if (engine::Button* b = ButtonOf(money)) b->interactable = true;
  });
  if (pathPoints.empty()) return arrive();
  engine::tween::Path(m->GetTransform(), pathPoints, 1.0f, engine::PathType::Linear, 10)->OnComplete(arrive);
}

void Level045M::OnClickCoin() {
  if (reset || passed) return;
  // Set before the fill starts, so a second tap does not finish the level twice.
  passed = true;
  auto done = [this] { AfterRoutine(0.5f, [this] { showCorrect(); }); };
  engine::Image* fill = rightImg.Get();
  if (!fill) return done();
  engine::tween::FillAmount(*fill, 1.0f, 0.2f)->OnComplete(Guarded(done));
}

// snowMan and bucket are not demanded: an empty one simply never matches the dragged element.
// imgMoneyTree and rightImg are tested where they are used.
void Level045M::Register(engine::TypeBuilder<Level045M>& t) {
  t.Check([](const Level045M& c, const engine::TypeInfo::Reporter& out) {
    Need(out, "tree", c.tree);
    Need(out, "treeBtn", c.treeBtn);
    Need(out, "redMan", c.redMan);
    Need(out, "tartgetRect", c.tartgetRect);
    Need(out, "money", c.money);
    Need(out, "path", c.path);
  });
  RegisterBase(t, "", "");
  t.Field("rightImg", &Level045M::rightImg)
      .Field("tree", &Level045M::tree)
      .Field("treeBtn", &Level045M::treeBtn);
  t.Field("imgMoneyTree", &Level045M::imgMoneyTree).Field("snowMan", &Level045M::snowMan);
  t.Field("bucket", &Level045M::bucket).Field("redMan", &Level045M::redMan);
  t.Field("tartgetRect", &Level045M::tartgetRect).Field("isBig", &Level045M::isBig);
  t.Field("path", &Level045M::path).Field("money", &Level045M::money).Field("count", &Level045M::count);
  t.Method("OnDragEnd", &Level045M::OnDragEnd)
      .Method("OnClickRedMan", &Level045M::OnClickRedMan)
      .Method("OnClickTree", &Level045M::OnClickTree)
      .Method("OnClickCoin", &Level045M::OnClickCoin)
      .Method("Rest", &Level045M::Rest);
}

}  // namespace game
