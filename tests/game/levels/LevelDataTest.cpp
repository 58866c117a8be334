// Level data the scripts cannot play with is refused when the file loads (and so by the
// content check), with the file and the JSON path: references a script needs, handler names,
// keypad keys without a Button.

#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/scene/ContentLibrary.h"
#include "game/levels/LevelScriptComponents.h"

namespace game {
namespace {

struct Case {
  const char* what;
  const char* file;
  const char* path;     // expected JSON pointer of the one error
  const char* message;  // a fragment of it
};

TEST(LevelData, FaultsAreReportedWithFileAndPath) {
  RegisterLevelScriptComponents();
  engine::TestDriver d;
  engine::ContentLibrary library(d.engine, TP_SOURCE_DIR "/content");
  const Case cases[] = {
      {"a reference the script needs is missing",
       R"({"name": "L", "rect": {}, "components": [{"type": "Level027", "fields": {"roter": "L/P"}}],
           "children": [{"name": "P", "rect": {}}]})",
       "/components/0/fields/wrong", "must be set"},
      {"a binding to a handler the script does not have",
       R"({"name": "L", "rect": {}, "components": [{"type": "Level027", "fields": {"roter": "L/P", "wrong": "L/P"}}],
           "children": [{"name": "P", "rect": {}, "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "L", "type": "Level027", "method": "onStopClick"}]}}]}]})",
       "/children/0/components/0/fields/onClick/0/method", "has no method \"onStopClick\""},
      {"a keypad key without a Button",
       R"({"name": "L", "rect": {}, "components": [{"type": "Level031", "fields": {
             "passwordText": "L/T", "numBoardTrue": "L/Pad", "dialogBox": "L/T", "smallPasswordObj": "L/T",
             "error": "L/T", "openBox": "L/T"}}],
           "children": [{"name": "T", "rect": {}, "components": [{"type": "Text"}]},
                        {"name": "Pad", "rect": {}, "children": [
                          {"name": "K0", "rect": {}, "components": [{"type": "Button"}]},
                          {"name": "K1", "rect": {}}]}]})",
       "/components/0/fields/numBoardTrue", "keypad key 1 \"K1\" has no Button"},
  };
  for (const Case& c : cases) {
    engine::ContentErrors errors;
    auto prefab = library.CompileText(c.file, "prefabs/levels/bad.json", engine::FileKind::Prefab, errors);
    EXPECT_EQ(prefab, nullptr) << c.what;
    ASSERT_EQ(errors.size(), 1u) << c.what << ": " << engine::FormatErrors(errors);
    EXPECT_EQ(errors[0].file, "prefabs/levels/bad.json");
    EXPECT_EQ(errors[0].path, c.path) << c.what;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.what << ": " << errors[0].message;
  }
}

}  // namespace
}  // namespace game
