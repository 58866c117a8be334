/*
 * Routine factories queued from any thread wait in a global list until the one live dispatcher
 * starts them in its Update. A single mutex guards both the list and the live pointer.
 */
#include "sdk/orvel/MainThreadRoutineDispatcher.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace OrvelNS {
namespace {

std::mutex g_mutex;
MainThreadRoutineDispatcher* g_live = nullptr;
std::vector<std::function<engine::Routine()>> g_queue;

}  // namespace

bool MainThreadRoutineDispatcher::Enqueue(std::function<engine::Routine()> make) {
  std::lock_guard lock(g_mutex);
  if (!g_live) return false;
  g_queue.push_back(std::move(make));
  return true;
}

bool MainThreadRoutineDispatcher::Alive() {
  std::lock_guard lock(g_mutex);
  return g_live != nullptr;
}

void MainThreadRoutineDispatcher::Awake() {
  std::lock_guard lock(g_mutex);
  if (g_live && g_live != this) {
    engine::Log::Warning("a second MainThreadRoutineDispatcher is ignored");
    return;
  }
  g_live = this;
}

void MainThreadRoutineDispatcher::OnDestroy() {
  std::lock_guard lock(g_mutex);
  if (g_live != this) return;
  g_live = nullptr;
  // Factories not yet started are dropped, so a later dispatcher does not run them.
  g_queue.clear();
}

void MainThreadRoutineDispatcher::Update() {
  std::vector<std::function<engine::Routine()>> due;
  {
    std::lock_guard lock(g_mutex);
    if (g_live != this) return;
    // Swapping the list out lets the factories run without the mutex, so one may call Enqueue
    // without a deadlock; its routine starts in the next Update.
    due.swap(g_queue);
  }
  for (auto& make : due) StartCoroutine(make());
}

}  // namespace OrvelNS
