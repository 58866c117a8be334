/*
 * Opens a shared library and looks up symbols in it, keeping the first failure as text.
 */
#include "engine/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine {

RuntimeLibrary::RuntimeLibrary(const char* soname) : _soname(soname) {
  // RTLD_NOW resolves undefined functions immediately, so an unresolvable one fails here instead
  // of at a later call.
  _handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (_handle == nullptr) {
    const char* why = dlerror();
    _problem = "cannot open " + _soname + " (" + (why ? why : "unknown reason") + ")";
  }
}

void* RuntimeLibrary::Symbol(const char* name) {
  if (_handle == nullptr) return nullptr;
  void* symbol = dlsym(_handle, name);
  if (symbol == nullptr && _problem.empty()) _problem = _soname + " has no " + name;
  return symbol;
}

}  // namespace engine
