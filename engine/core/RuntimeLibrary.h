#pragma once
// A shared library opened at run time and the entry points taken from it by name: for the
// libraries a program opens when it first needs them instead of linking them.

#include <string>

namespace engine {

class RuntimeLibrary {
 public:
  // Opens `soname`. The library is never closed: the entry points taken from it outlive this
  // object, and other handles to it may exist.
  explicit RuntimeLibrary(const char* soname);

  // Points `out` at the entry point `name`, or at nothing when it is missing (or the library
  // did not open); the first missing one becomes the problem.
  template <class F>
  void Bind(const char* name, F& out) {
    out = reinterpret_cast<F>(Symbol(name));
  }

  // Empty while the library is open and every entry point bound so far was found; otherwise
  // "cannot open NAME (why)" or "NAME has no ENTRY".
  const std::string& Problem() const { return _problem; }

 private:
  void* Symbol(const char* name);

  std::string _soname;
  void* _handle = nullptr;
  std::string _problem;
};

}  // namespace engine
