/*
 * Runs, loads, saves and copies the bindings of event fields. ParseBindings turns a JSON list into
 * resolved bindings, and Call later uses the stored handle, method and mode without looking up
 * names. SaveBindings turns them back into paths and names, while CopyBindings points them into a
 * cloned subtree. The mode chosen while parsing tells the other functions whether the binding's
 * argument holds a value. NextListenerId serves the listeners added by code, which are neither
 * saved nor copied.
 */
#include "engine/scene/Event.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void EventBinding::Call(const void* eventArg) const {
  Component* c = target.Get();
  if (!c || !method) return;
  try {
    switch (mode) {
      // The raised value, if there is one, is dropped here, which lets a method without a
      // parameter be bound to an event of any argument type.
      case Mode::NoArg: method->Invoke(*c, nullptr); break;
      case Mode::Forward: method->Invoke(*c, eventArg); break;
      case Mode::Fixed: method->InvokeFixed(*c, argument); break;
    }
  } catch (const std::exception& e) {
    Log::Error("Exception in " + (type ? type->Name() : std::string("?")) + "." + method->Name() +
               " on \"" + c->GetGameObject().Path() + "\" called by an event: " + e.what());
  } catch (...) {
    Log::Error("Exception in " + (type ? type->Name() : std::string("?")) + "." + method->Name() +
               " on \"" + c->GetGameObject().Path() + "\" called by an event");
  }
}

namespace detail {

namespace {

std::string MethodList(const TypeInfo& type) {
  std::string out;
  for (const auto& m : type.Methods()) {
    if (!out.empty()) out += ", ";
    out += m->Name();
  }
  return out.empty() ? "none" : out;
}

// Leaves out untouched on failure. A missing key is reported at the binding, since the key has no
// place in the file; a value of the wrong type is reported at the key itself.
bool RequireString(const nlohmann::json& binding, const char* key, LoadContext& ctx, std::string& out) {
  auto it = binding.find(key);
  if (it == binding.end()) return ctx.Error(std::string("a binding needs \"") + key + "\"");
  if (!it->is_string()) {
    auto scope = ctx.Enter(key);
    return ExpectedGot(ctx, "a string", *it);
  }
  out = it->get<std::string>();
  return true;
}

// Mistakes in the keys are gathered so that one load reports them together. The lookups after that
// stop at the first failure, because each needs the result of the one before. When parsing the
// argument fails, out is already partly filled, so the caller must discard it.
bool ParseBinding(const nlohmann::json& j, LoadContext& ctx, std::type_index eventArg,
                  const std::string& eventArgName, EventBinding& out) {
  if (!j.is_object())
    return ExpectedGot(ctx, "a binding {\"target\", \"type\", \"method\", \"arg\"}", j);
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "type" && k != "method" && k != "arg")
      ok = ctx.ErrorAt(k, "unknown key \"" + k + "\" in a binding (expected target, type, method, arg)");
  }
  std::string targetPath, typeName, methodName;
  // The call stands left of && so that it still runs when ok is already false; the other way
  // round, the first bad key would hide the rest.
  ok = RequireString(j, "target", ctx, targetPath) && ok;
  ok = RequireString(j, "type", ctx, typeName) && ok;
  ok = RequireString(j, "method", ctx, methodName) && ok;
  if (!ok) return false;

  // Needs the objects and components of the file to exist already, so event fields can only be
  // parsed once the tree is built.
  GameObject* target = ctx.ResolveObject(targetPath);
  if (!target) return ctx.ErrorAt("target", "no object \"" + targetPath + "\" in this file");
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || !type->IsComponent())
    return ctx.ErrorAt("type", "unknown component type \"" + typeName + "\"");
  Component* component = type->FindOn(*target);
  if (!component) return ctx.ErrorAt("type", "\"" + targetPath + "\" has no " + typeName);
  const MethodInfo* method = type->FindMethod(methodName);
  if (!method)
    return ctx.ErrorAt("method", typeName + " has no method \"" + methodName +
                                     "\" (it has: " + MethodList(*type) + ")");

  out.target = component;
  out.type = type;
  out.method = method;
  const std::string qualified = typeName + "." + methodName;
  // A given "arg" is handled before the event's own type and so wins over the raised value: on an
  // Event<int>, a method taking int with "arg": 2 receives 2 even when 5 is raised.
  auto arg = j.find("arg");
  if (arg != j.end()) {
    if (!method->HasArg()) return ctx.ErrorAt("arg", qualified + " takes no argument");
    auto scope = ctx.Enter("arg");
    if (!method->ParseArg(*arg, ctx, out.argument)) return false;
    out.mode = EventBinding::Mode::Fixed;
    return true;
  }
  if (!method->HasArg()) {
    out.mode = EventBinding::Mode::NoArg;
    return true;
  }
  // The types must be identical, because Call hands the value over as a bare void pointer and
  // nothing converts it. A method taking float cannot receive the value of an Event<int>.
  if (method->ArgType() == eventArg) {
    out.mode = EventBinding::Mode::Forward;
    return true;
  }
  return ctx.ErrorAt("method", qualified + " takes " + method->ArgTypeName() + " but this event passes " +
                                   eventArgName + "; bind a method taking " + eventArgName +
                                   " or nothing, or give \"arg\"");
}

}  // namespace

bool ParseBindings(const nlohmann::json& j, LoadContext& ctx, std::type_index eventArg,
                   const std::string& eventArgName, std::vector<EventBinding>& out) {
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (!j.is_array()) return ExpectedGot(ctx, "a list of bindings", j);
  // Filled apart from out, so that a single bad entry leaves the event with the bindings it had
  // before.
  std::vector<EventBinding> bindings(j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    ok = ParseBinding(j[i], ctx, eventArg, eventArgName, bindings[i]) && ok;
  }
  if (ok) out = std::move(bindings);
  return ok;
}

nlohmann::json SaveBindings(const std::vector<EventBinding>& bindings, const SaveContext& ctx) {
  nlohmann::json out = nlohmann::json::array();
  for (const EventBinding& b : bindings) {
    Component* c = b.target.Get();
    std::string path;
    // A binding to something outside what is written cannot be expressed in the file.
    if (!c || !b.type || !b.method || !ctx.PathOf(c->GetGameObject(), path)) continue;
    nlohmann::json entry = {{"target", path}, {"type", b.type->Name()}, {"method", b.method->Name()}};
    // The mode itself is not written: ParseBinding works it out again from the presence of "arg"
    // and the method's parameter type.
    if (b.mode == EventBinding::Mode::Fixed) entry["arg"] = b.method->SaveArg(b.argument, ctx);
    out.push_back(std::move(entry));
  }
  return out;
}

void CopyBindings(const std::vector<EventBinding>& src, std::vector<EventBinding>& dst,
                  const CloneContext& clone) {
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    const EventBinding& s = src[i];
    EventBinding& d = dst[i];
    // The clone map must already cover the whole subtree, as an id it does not know counts as
    // outside and is kept unchanged.
    d.target = clone.Remap(s.target);
    d.type = s.type;
    d.method = s.method;
    d.mode = s.mode;
    if (s.mode == EventBinding::Mode::Fixed && s.method) {
      s.method->CopyArg(s.argument, d.argument, clone);
    } else {
      // dst may have held bindings before, and resize keeps those elements, so an old argument has
      // to be cleared.
      d.argument.reset();
    }
  }
}

uint64_t NextListenerId() {
  static uint64_t next = 0;
  // Counting starts at 1 because 0 means "no listener" in ListenerId. The counter is shared by
  // events of all argument types, so an id from one event matches nothing in another.
  return ++next;
}

}  // namespace detail
}  // namespace engine
