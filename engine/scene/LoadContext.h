#pragma once
// The contexts field code sees while a file is read, an object tree is cloned or written out.
// Field kinds (ValueTraits.h) and event fields use them; component code never does.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/ContentError.h"

namespace engine {

class GameObject;
class Component;

// Reading a file: keeps the JSON pointer of the value being read, collects errors, and
// resolves reference paths against the objects built from the same file.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : _file(std::move(file)) {}
  virtual ~LoadContext() = default;

  const std::string& File() const { return _file; }
  // The JSON pointer of the current value ("" at the top).
  std::string JsonPath() const;

  // Records an error at the current path (or at the current path plus `child`). Returns false so
  // that parsers can `return ctx.Error(...)`.
  bool Error(std::string message);
  bool ErrorAt(std::string_view child, std::string message);
  // Records an error at a JSON pointer of the file taken earlier (JsonPath()), plus `child`
  // (a path of its own, "goList/0"; its tokens are not escaped).
  bool ErrorAtPath(const std::string& path, std::string_view child, std::string message);
  bool Failed() const { return !_errors.empty(); }
  const ContentErrors& Errors() const { return _errors; }
  ContentErrors TakeErrors() { return std::move(_errors); }

  // Scoped step into an object key or an array index.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string_view key) : _ctx(ctx) { _ctx._path.emplace_back(key); }
    Scope(LoadContext& ctx, size_t index) : _ctx(ctx) { _ctx._path.push_back(std::to_string(index)); }
    ~Scope() { _ctx._path.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& _ctx;
  };
  Scope Enter(std::string_view key) { return Scope(*this, key); }
  Scope Enter(size_t index) { return Scope(*this, index); }

  // An object of this file by path of names from the file's top ("Canvas/Panel/Button"; in a
  // prefab the first name is the prefab root's). nullptr when there is none (no error recorded:
  // the caller says what it was looking for).
  virtual GameObject* ResolveObject(std::string_view path) = 0;

 private:
  std::string _file;
  std::vector<std::string> _path;
  ContentErrors _errors;
};

// Cloning a subtree: maps every object and component of the original subtree to its copy.
// References to anything outside the subtree map to themselves.
class CloneContext {
 public:
  void Add(ObjectId original, ObjectId copy) { _map[original] = copy; }
  ObjectId Remap(ObjectId id) const {
    auto it = _map.find(id);
    return it == _map.end() ? id : it->second;
  }
  template <class T>
  Handle<T> Remap(const Handle<T>& h) const {
    return Handle<T>::FromId(Remap(h.Id()));
  }
  void Reserve(size_t n) { _map.reserve(n); }

 private:
  std::unordered_map<ObjectId, ObjectId> _map;
};

// Writing a subtree out: gives the in-file path of a referenced object.
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  // Path of names from the written top, or nullopt-like empty string with ok=false when the
  // object is outside what is written (such references are written as null).
  virtual bool PathOf(const GameObject& object, std::string& path) const = 0;
};

}  // namespace engine
