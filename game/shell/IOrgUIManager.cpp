/*
 * Holds one registered controller beside a handle to its owner, and resolves both on every
 * forwarded call.
 */
#include "game/shell/IOrgUIManager.h"

#include "engine/core/Log.h"

namespace game {

namespace {
IOrgUIManager* g_controller = nullptr;
engine::ObjectHandle g_owner;
}  // namespace

void IOrgUIManager::SetInstance(IOrgUIManager* controller, engine::ObjectHandle owner) {
  g_controller = controller;
  g_owner = controller ? owner : engine::ObjectHandle();
}

IOrgUIManager* IOrgUIManager::instance() {
  // The raw pointer cannot tell that its object was destroyed; the owner handle can, so it is
  // tested before the pointer is handed out.
  if (!g_controller || !g_owner.Get()) return nullptr;
  return g_controller;
}

void IOrgUIManager::CallShowFireworks() {
  if (IOrgUIManager* c = instance())
    c->ShowFireworks();
  else
    engine::Log::Warning("No game controller registered: ShowFireworks skipped");
}

void IOrgUIManager::CallShowGamePassPanel() {
  if (IOrgUIManager* c = instance())
    c->ShowGamePassPanel();
  else
    engine::Log::Warning("No game controller registered: ShowGamePassPanel skipped");
}

}  // namespace game
