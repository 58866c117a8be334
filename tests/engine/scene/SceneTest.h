#pragma once
// Shared fixture: a test engine whose content library reads tests/engine/scene/fixtures.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/TestDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/scene/TestComponents.h"

namespace scenetest {

inline std::filesystem::path FixtureRoot() {
  return std::filesystem::path(TP_SOURCE_DIR) / "tests/engine/scene/fixtures";
}

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    RegisterTestComponents();
    Journal().clear();
  }

  // Compiles JSON text as the file "mem/test.json"; fails the test on errors when `expectOk`.
  std::unique_ptr<engine::Prefab> Compile(const std::string& text, engine::FileKind kind = engine::FileKind::Prefab) {
    engine::ContentErrors errors;
    auto prefab = content.CompileText(text, "mem/test.json", kind, errors);
    EXPECT_TRUE(errors.empty()) << engine::FormatErrors(errors);
    return prefab;
  }

  engine::TestDriver driver;
  engine::Engine& engine = driver.engine;
  engine::ContentLibrary& content = engine.AddSubsystem<engine::ContentLibrary>(engine, FixtureRoot());
};

}  // namespace scenetest
