/*
 * Connects a component to its surroundings: accessors go through the owning game object, enabling
 * goes to the Lifecycle code and coroutines go to the engine's routines. _gameObject is used
 * without a null check, so these calls need a component that is already attached to an object.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/ComponentPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

// Derived components inherit this pair, so their memory comes from detail::AllocateComponent too.
// Freeing passes the size along with the pointer.
void* Component::operator new(std::size_t size) { return detail::AllocateComponent(size); }

void Component::operator delete(void* p, std::size_t size) noexcept {
  detail::FreeComponent(p, size);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Engine& Component::GetEngine() const { return _gameObject->GetEngine(); }
const Time& Component::GetTime() const { return GetEngine().GetTime(); }
const std::string& Component::Name() const { return _gameObject->Name(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyed && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  // Set before the Lifecycle call, so code run from there already sees the new state. On an
  // inactive object only the flag changes.
  _enabled = enabled;
  if (_destroyed || !_gameObject->ActiveInHierarchy()) return;
  if (enabled) {
    detail::Lifecycle::Activate(this);
  } else {
    detail::Lifecycle::Disable(this);
  }
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free. If it fails, the mangled
  // name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Log lines read better without the namespaces.
  size_t colon = name.rfind("::");
  // "game::Door" becomes "Door".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // _enabled is not tested: a disabled component on an active object can still start a coroutine.
  // A refused start returns an empty handle.
  if (_destroyed || !_gameObject->ActiveInHierarchy()) {
    Log::Warning("StartCoroutine on " + TypeName() + " of \"" + _gameObject->Path() +
                 "\" ignored: the object is inactive");
    return {};
  }
  return GetEngine().Routines().Start(std::move(routine), ObjectHandle(this),
                                      TypeName() + " on \"" + _gameObject->Name() + "\"");
}

void Component::StopCoroutine(RoutineHandle routine) { GetEngine().Routines().Stop(routine); }

void Component::StopAllCoroutines() { GetEngine().Routines().StopAllOwnedBy(Id()); }

// The base hooks only run for types that do not override them: they take the component out of
// that phase's list for good.
void Component::FixedUpdate() { _hooks &= uint8_t(~kHookFixedUpdate); }
// An override that calls this base version clears its own bit as well and drops out of the phase.
void Component::Update() { _hooks &= uint8_t(~kHookUpdate); }
void Component::LateUpdate() { _hooks &= uint8_t(~kHookLateUpdate); }

}  // namespace engine
