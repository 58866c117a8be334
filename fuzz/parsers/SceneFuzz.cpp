// libFuzzer target: scene and prefab files. Arbitrary text compiles to a template or to errors
// with file and path, never a crash; a template that compiles also instantiates and tears down.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    engine::RegisterSceneComponents();
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Engine engine;
  engine::ContentLibrary library(engine, "/nonexistent-fuzz-content");
  library.SetLogErrors(false);
  for (engine::FileKind kind : {engine::FileKind::Scene, engine::FileKind::Prefab}) {
    engine::ContentErrors errors;
    auto prefab = library.CompileText(text, "fuzz.json", kind, errors);
    if (!prefab && errors.empty()) __builtin_trap();  // a refusal always says why
    if (prefab && kind == engine::FileKind::Scene) engine::InstantiateRoots(*prefab, engine.ActiveScene());
    if (prefab && kind == engine::FileKind::Prefab) engine::Instantiate(*prefab);
  }
  engine.Step(0.02);
  return 0;
}
