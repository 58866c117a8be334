#pragma once
// The base every level script builds on: success reporting, the wrong-move forms, start
// positions, return tweens, owner-keyed button subscriptions and the two delay facilities.
//
// Delays are not interchangeable:
//   AfterTimer    the timer service, owner-less and on scaled time: it still fires after the
//                 level copy is gone, and then does nothing (it checks a handle to the script).
//   AfterRoutine  a delayed-invoke routine on the script's own object: it dies unrun when the
//                 copy is destroyed or deactivated first.
//
// Scripts keep their flags in `passed` and `reset` and register them under the names their
// level data uses ("isPassed", "_isRest", ...). Handlers are registered methods; nothing in the
// code calls them.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class GameObject;
class RectTransform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

using ObjectRef = engine::Handle<engine::GameObject>;

class LevelScript : public engine::Component {
 public:
  // Which facility a flash or a restore waits on.
  enum class Delay { Timer, Routine };

  static constexpr float kReturnSeconds = 0.3f;  // world-space return tween

  bool passed = false;  // the script reported success
  bool reset = false;   // a wrong-and-reset is under way

  // Sets the passed flag and calls passLevel() on the CorrectManager of this object; without
  // one nothing else happens.
  virtual void showCorrect();
  // Delayed success: ignored while resetting or passed; else passed, and showCorrect() 0.5 s
  // later (routine).
  void ShowOk();

  // Distance of two objects' world positions on the x-y plane (infinity when one is missing).
  static float Distance2D(const engine::GameObject* a, const engine::GameObject* b);
  static void SetShown(const ObjectRef& object, bool shown);
  static bool IsShown(const ObjectRef& object);

 protected:
  void AfterTimer(double seconds, std::function<void()> action);
  // `action` run only while this script is alive (for tween callbacks and the like).
  std::function<void()> Guarded(std::function<void()> action);
  void AfterRoutine(float seconds, std::function<void()> action);

  // Wrong forms. Flash only: `mark` shown, hidden `seconds` later; the state is untouched.
  void FlashOnly(const ObjectRef& mark, float seconds, Delay delay);
  // Flash and restore: reset flag set, `mark` shown; `seconds` later the mark is hidden,
  // `restore` runs and the reset flag clears.
  void FlashAndRestore(const ObjectRef& mark, float seconds, Delay delay, std::function<void()> restore);
  // Flash and rebuild: reset flag set, "游戏结束" logged, `mark` shown; 1 s later the mark is
  // hidden, the flag clears and the LevelSet on this object's parent rebuilds the playfield.
  void FlashAndRebuild(const ObjectRef& mark);
  // Flash and restore with a growing mark: ignored once passed; the reset flag is set and `mark`,
  // moved to `position`, grows from nothing over 0.5 s; then the flag clears, `restore` runs and
  // the mark hides. Without a mark the restore runs at once.
  void PopAndRestore(const ObjectRef& mark, engine::Vector3 position, std::function<void()> restore);

  // Start positions, remembered at creation (call from Awake).
  void Remember(const ObjectRef& object);
  engine::Vector3 StartWorld(const engine::GameObject* object) const;
  engine::Vector2 StartAnchored(const engine::GameObject* object) const;
  // World-space return: a 0.3 s move tween to the remembered world position.
  void ReturnWorld(const ObjectRef& object, std::function<void()> onComplete = {});
  // Screen-space return: the anchored position tweened back over `seconds`.
  void ReturnAnchored(const ObjectRef& object, float seconds, std::function<void()> onComplete = {});

  // A listener on a button (or any event) that belongs to this script: dropped when either the
  // script or the event's object is destroyed.
  template <class... A, class F>
  engine::ListenerId Subscribe(engine::Event<A...>& event, F&& listener) {
    return event.AddListener(*this, std::forward<F>(listener));
  }

  // For the content check: a problem when `handle` was not set by the level data.
  template <class H>
  static void Need(const engine::TypeInfo::Reporter& out, const char* field, const H& handle) {
    if (handle.IsNull()) out(field, "must be set: the level script needs it");
  }

  // Registers showCorrect and the two flags under the given names (empty: not registered).
  template <class T>
  static void RegisterBase(engine::TypeBuilder<T>& t, const std::string& passedName,
                           const std::string& resetName);

 private:
  struct Start {
    ObjectRef object;
    engine::Vector3 world;
    engine::Vector2 anchored;
  };
  std::vector<Start> _starts;
};

}  // namespace game

#include "engine/scene/TypeBuilder.h"

template <class T>
void game::LevelScript::RegisterBase(engine::TypeBuilder<T>& t, const std::string& passedName,
                                     const std::string& resetName) {
  if (!passedName.empty()) t.Field(passedName, &LevelScript::passed);
  if (!resetName.empty()) t.Field(resetName, &LevelScript::reset);
  t.Method("showCorrect", &LevelScript::showCorrect);
}
