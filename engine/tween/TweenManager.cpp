#include "engine/tween/TweenManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
  _hook =
      engine
          .AddHook(FramePhase::Tweens,
                   [this](Engine& e) { Update(e.GetTime().DeltaTime(), e.GetTime().UnscaledDeltaTime()); })
          .id;
  // A running tween (even one still in its delay) needs every frame, unless its target is
  // hidden: that one keeps its pace at whatever rate the loop steps.
  _activity = engine.AddActivity([this] {
    for (const auto& t : _tweens)
      if (!t->_killed && !t->_nested && !t->_paused && !t->_completed && t->TargetShown()) return true;
    return false;
  });
}

TweenManager::~TweenManager() {
  if (_hook) _engine.RemoveHook(HookId{_hook});
  _engine.RemoveActivity(_activity);
  // Killed quietly: targets are already gone at engine teardown.
  for (auto& t : _tweens) t->_killed = true;
}

TweenManager& TweenManager::Of(Engine& engine) {
  if (auto* m = engine.GetSubsystem<TweenManager>()) return *m;
  return engine.AddSubsystem<TweenManager>(engine);
}

void TweenManager::Add(TweenPtr tween) {
  if (tween) _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  _updating = true;
  const size_t count = _tweens.size();  // tweens added by callbacks wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // The tween stays owned by the list (nothing is erased before the loop ends), so a raw
    // pointer survives a callback that adds tweens and grows the vector.
    Tween* t = _tweens[i].get();
    if (t->_killed || t->_nested || t->_paused || t->_completed) continue;
    if (!t->TargetAlive()) {
      t->_killed = true;
      continue;
    }
    float dt = t->_independent ? unscaledDt : scaledDt;
    if (dt <= 0.0f && t->_started) continue;
    try {
      t->Advance(dt);
    } catch (const std::exception& e) {
      Log::Error(std::string("Tween callback threw: ") + e.what() + "; the tween is killed");
      t->_killed = true;
    }
    if (t->_completed && t->_autoKill && !t->_killed) t->Kill();
  }
  std::erase_if(_tweens, [](const TweenPtr& t) { return t->_killed || t->_nested; });
  _updating = false;
}

int TweenManager::KillTweensOf(ObjectHandle object, bool complete) {
  int n = 0;
  Object* o = object.Get();
  for (auto& t : std::vector<TweenPtr>(_tweens)) {
    if (t->_killed || t->_nested) continue;
    bool match = t->_target == object || t->_link == object;
    if (!match && o) {
      // A tween on a component counts for its object too.
      if (auto* c = dynamic_cast<Component*>(t->_target.Get())) match = &c->GetGameObject() == o;
    }
    if (match) {
      t->Kill(complete);
      ++n;
    }
  }
  return n;
}

void TweenManager::KillAll(bool complete) {
  for (auto& t : std::vector<TweenPtr>(_tweens))
    if (!t->_nested) t->Kill(complete);
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto& t : _tweens)
    if (!t->_killed && !t->_nested && !t->_completed) ++n;
  return n;
}

}  // namespace engine
