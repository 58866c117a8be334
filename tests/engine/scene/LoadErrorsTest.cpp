// Every kind of content error names the file and the JSON path, and loads nothing.

#include "engine/core/Object.h"
#include "tests/engine/scene/SceneTest.h"

namespace scenetest {
namespace {

// Feeds faulty content text to the content library and checks the errors that come back. The table
// kBadFiles holds one BadFile per fault, and the parameterised LoadErrors test compiles a row's
// text from memory and compares the first error's file, path and message. It also counts live
// objects and scene roots before and after, so a half-built file that stays behind fails the test.
// The two tests at the end cover what a row can't: how many errors one text yields, in which
// order, and how keys are escaped in a path.
struct BadFile {
  const char* name;
  engine::FileKind kind;
  const char* text;
  const char* path;     // JSON pointer of the first error
  const char* message;  // fragment of its message
  // GoogleTest picks this up when it prints a parameter; without it the struct would show as raw
  // bytes instead of the row's name.
  friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }
};

// A prefab root "R" with a Receiver on child "R/K" and an Everything on the root.
#define EV(fields) R"({"name": "R", "components": [{"type": "Everything", "fields": )" fields \
  R"(}], "children": [{"name": "K", "components": [{"type": "Receiver"}]}]})"

// The EV rows share one skeleton, so their paths start at /components/0/fields, "R/K" is a target
// with a Receiver and "R" is one without. A path goes down to the faulty value: [1, "2"] gives
// numbers/1, as indexes count from 0. Where a key is absent, the path stops at the object that
// lacks it, as in BindingMissingMethod (onPoke/0) and MissingName (empty, the whole document). A
// fault inside a placed prefab is reported at the "prefab" key of the file that places it.
const BadFile kBadFiles[] = {
    {"BadJson", engine::FileKind::Prefab, R"({"name": "R",)", "", "bad JSON: parse error at line 1"},
    {"UnknownType", engine::FileKind::Prefab, R"({"name": "R", "components": [{"type": "Nope"}]})",
     "/components/0/type", "unknown component type \"Nope\""},
    {"TransformAsComponent", engine::FileKind::Prefab, R"({"name": "R", "components": [{"type": "Transform"}]})",
     "/components/0/type", "set it with \"transform\""},
    {"UnknownField", engine::FileKind::Prefab, EV(R"({"spede": 1})"), "/components/0/fields/spede",
     "unknown field \"spede\" of Everything"},
    {"NumberGotString", engine::FileKind::Prefab, EV(R"({"speed": "fast"})"), "/components/0/fields/speed",
     "expected a number, got a string"},
    {"WholeNumberGotFraction", engine::FileKind::Prefab, EV(R"({"count": 1.5})"), "/components/0/fields/count",
     "expected a whole number, got a number"},
    {"NegativeUnsigned", engine::FileKind::Prefab, EV(R"({"small": -1})"), "/components/0/fields/small",
     "0 or more"},
    {"FlagGotNumber", engine::FileKind::Prefab, EV(R"({"flag": 1})"), "/components/0/fields/flag",
     "expected true or false, got a whole number"},
    {"BadEnumName", engine::FileKind::Prefab, EV(R"({"side": "Up"})"), "/components/0/fields/side",
     "expected one of Left, Center, Right, got \"Up\""},
    {"BadColour", engine::FileKind::Prefab, EV(R"({"tint": "#12"})"), "/components/0/fields/tint", "expected a colour"},
    {"ShortVector", engine::FileKind::Prefab, EV(R"({"offset": [1]})"), "/components/0/fields/offset",
     "got 1 numbers"},
    {"ArrayElement", engine::FileKind::Prefab, EV(R"({"numbers": [1, "2"]})"), "/components/0/fields/numbers/1",
     "expected a whole number, got a string"},
    {"RecordField", engine::FileKind::Prefab, EV(R"({"pin": {"numbr": 1}})"), "/components/0/fields/pin/numbr",
     "unknown field \"numbr\" of Pin"},
    {"DanglingReference", engine::FileKind::Prefab, EV(R"({"object": "R/Missing"})"),
     "/components/0/fields/object", "no object \"R/Missing\" in this file"},
    {"ReferenceToOtherRoot", engine::FileKind::Prefab, EV(R"({"object": "Elsewhere/K"})"),
     "/components/0/fields/object", "no object \"Elsewhere/K\""},
    {"ComponentMissingOnTarget", engine::FileKind::Prefab, EV(R"({"receiver": "R"})"),
     "/components/0/fields/receiver", "\"R\" has no Receiver"},
    {"UnknownMethod", engine::FileKind::Prefab,
     EV(R"({"onPoke": [{"target": "R/K", "type": "Receiver", "method": "Pook"}]})"),
     "/components/0/fields/onPoke/0/method", "Receiver has no method \"Pook\""},
    {"BindingTargetMissing", engine::FileKind::Prefab,
     EV(R"({"onPoke": [{"target": "R/Q", "type": "Receiver", "method": "Poke"}]})"),
     "/components/0/fields/onPoke/0/target", "no object \"R/Q\""},
    {"BindingTypeNotOnTarget", engine::FileKind::Prefab,
     EV(R"({"onPoke": [{"target": "R", "type": "Receiver", "method": "Poke"}]})"),
     "/components/0/fields/onPoke/0/type", "\"R\" has no Receiver"},
    {"BindingMissingMethod", engine::FileKind::Prefab, EV(R"({"onPoke": [{"target": "R/K", "type": "Receiver"}]})"),
     "/components/0/fields/onPoke/0", "a binding needs \"method\""},
    {"SignatureNeedsArgument", engine::FileKind::Prefab,
     EV(R"({"onPoke": [{"target": "R/K", "type": "Receiver", "method": "TakeInt"}]})"),
     "/components/0/fields/onPoke/0/method", "Receiver.TakeInt takes int but this event passes nothing"},
    {"SignatureOtherArgument", engine::FileKind::Prefab,
     EV(R"({"onValue": [{"target": "R/K", "type": "Receiver", "method": "TakeString"}]})"),
     "/components/0/fields/onValue/0/method", "takes string but this event passes int"},
    {"ArgumentToNoArgMethod", engine::FileKind::Prefab,
     EV(R"({"onPoke": [{"target": "R/K", "type": "Receiver", "method": "Poke", "arg": 1}]})"),
     "/components/0/fields/onPoke/0/arg", "Receiver.Poke takes no argument"},
    {"ArgumentOfWrongKind", engine::FileKind::Prefab,
     EV(R"({"onPoke": [{"target": "R/K", "type": "Receiver", "method": "TakeInt", "arg": "one"}]})"),
     "/components/0/fields/onPoke/0/arg", "expected a whole number, got a string"},
    {"MissingName", engine::FileKind::Prefab, R"({"components": []})", "", "an object needs a \"name\""},
    {"SlashInName", engine::FileKind::Prefab, R"({"name": "R", "children": [{"name": "a/b"}]})", "/children/0/name",
     "without \"/\""},
    {"UnknownObjectKey", engine::FileKind::Prefab, R"({"name": "R", "colour": "red"})", "/colour",
     "unknown key \"colour\" in an object"},
    {"TransformAndRect", engine::FileKind::Prefab, R"({"name": "R", "transform": {}, "rect": {}})", "/rect",
     "either \"transform\" or \"rect\""},
    {"UnknownTransformField", engine::FileKind::Prefab, R"({"name": "R", "transform": {"positon": [1, 2]}})",
     "/transform/positon", "unknown field \"positon\" of Transform"},
    {"SceneWithoutObjects", engine::FileKind::Scene, R"({"roots": []})", "/roots", "unknown key \"roots\""},
    {"DeepInAScene", engine::FileKind::Scene,
     R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C",
         "components": [{"type": "Receiver", "fields": {"speed": "x"}}]}]}]})",
     "/objects/1/children/0/components/0/fields/speed", "expected a number, got a string"},
    {"MissingPlacedPrefab", engine::FileKind::Prefab, R"({"name": "R", "children": [{"prefab": "prefabs/none"}]})",
     "/children/0/prefab", "prefab \"prefabs/none\" could not be loaded"},
    {"BrokenPlacedPrefab", engine::FileKind::Prefab, R"({"name": "R", "children": [{"prefab": "prefabs/broken"}]})",
     "/children/0/prefab", "unknown field \"sped\" of Receiver"},
    {"PrefabCycle", engine::FileKind::Prefab, R"({"name": "R", "children": [{"prefab": "prefabs/cycle_a"}]})",
     "/children/0/prefab", "prefab places itself: prefabs/cycle_a -> prefabs/cycle_b -> prefabs/cycle_a"},
    {"NameOutsideTheContentFolder", engine::FileKind::Prefab,
     R"({"name": "R", "children": [{"prefab": "../../CMakeLists"}]})", "/children/0/prefab", "not a content name"},
    {"OverrideOfMissingComponent", engine::FileKind::Prefab,
     R"({"name": "R", "children": [{"prefab": "prefabs/pinboard", "overrides": {"Spinner": {"speed": 1}}}]})",
     "/children/0/overrides/Spinner", "has no Spinner"},
};
#undef EV

// GoogleTest builds a new fixture for each row, so engine and content library don't carry over
// from one bad file to the next.
class LoadErrors : public SceneTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoadErrors, NameFileAndPathAndLoadNothing) {
  const BadFile& bad = GetParam();
  // The OverrideOfMissingComponent row places this prefab. Loading it first puts its objects into
  // liveBefore; otherwise they could appear during the compile and look like leftovers of the bad
  // file.
  content.LoadPrefab("prefabs/pinboard");  // cached up front, so counting objects is fair
  const size_t liveBefore = engine::Object::LiveCount();
  const size_t rootsBefore = engine.ActiveScene().RootCount();
  engine::ContentErrors errors;
  // The file name is just a label here: the text comes from memory, and the same name must come
  // back in the error.
  auto prefab = content.CompileText(bad.text, "content/test/bad.json", bad.kind, errors);
  EXPECT_EQ(prefab, nullptr);
  // This has to stop the test on failure, because the lines below index errors[0].
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].file, "content/test/bad.json");
  // The path must match exactly, while the message only has to contain the row's fragment.
  EXPECT_EQ(errors[0].path, bad.path) << errors[0].ToString();
  EXPECT_NE(errors[0].message.find(bad.message), std::string::npos) << errors[0].ToString();
  // rfind with position 0 can match only at the start, so this is a "starts with" check. For
  // "/colour" the prefix is "content/test/bad.json: /colour: "; an empty path drops its part and
  // leaves "content/test/bad.json: ".
  EXPECT_EQ(errors[0].ToString().rfind(std::string("content/test/bad.json: ") + (*bad.path ? bad.path + std::string(": ") : ""), 0), 0u)
      << errors[0].ToString();
  EXPECT_EQ(engine::Object::LiveCount(), liveBefore) << "a failed file leaves no object behind";
  EXPECT_EQ(engine.ActiveScene().RootCount(), rootsBefore);
}

// The row's name becomes the end of the test name, as in
// Table/LoadErrors.NameFileAndPathAndLoadNothing/BadJson. GoogleTest needs these names to be
// unique and made of letters, digits or underscores, which binds new rows too.
INSTANTIATE_TEST_SUITE_P(Table, LoadErrors, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Compiles two texts that differ in one component. With the unknown type "Nope" present only that
// error is reported; without it both bad fields of the Receiver are.
TEST_F(SceneTest, EveryProblemOfAFileIsReported) {
  engine::ContentErrors errors;
  auto prefab = content.CompileText(R"({"name": "R", "components": [
      {"type": "Receiver", "fields": {"speed": "x", "buddy": "R/None"}}, {"type": "Nope"}]})",
                                    "mem/many.json", engine::FileKind::Prefab, errors);
  EXPECT_EQ(prefab, nullptr);
  // Structure errors (the unknown type) stop the read before field values are looked at.
  ASSERT_EQ(errors.size(), 1u) << engine::FormatErrors(errors);
  // Component 1 is named although component 0 holds two bad fields and stands before it.
  EXPECT_EQ(errors[0].path, "/components/1/type");

  // Emptied so that the count below covers the second text alone.
  errors.clear();
  prefab = content.CompileText(R"({"name": "R", "components": [
      {"type": "Receiver", "fields": {"speed": "x", "buddy": "R/None"}}]})",
                               "mem/many.json", engine::FileKind::Prefab, errors);
  // One bad field doesn't end the check of the others: the string in "speed" and the dangling
  // "buddy" both arrive in one pass.
  ASSERT_EQ(errors.size(), 2u) << engine::FormatErrors(errors);
  // The text has "speed" before "buddy", so the order of errors follows the sorted keys and not
  // the order of writing.
  EXPECT_EQ(errors[0].path, "/components/0/fields/buddy");  // keys in sorted order
  EXPECT_EQ(errors[1].path, "/components/0/fields/speed");
}

// A JSON pointer uses "/" between steps, so a slash inside a key is written ~1, and a tilde, which
// starts such an escape, is written ~0.
TEST_F(SceneTest, JsonPointerEscapesSlashesInKeys) {
  engine::ContentErrors errors;
  // The returned prefab is ignored, as the unknown field is there just to get its odd key into an
  // error path.
  content.CompileText(R"({"name": "R", "components": [{"type": "Receiver", "fields": {"a/b~c": 1}}]})",
                      "mem/escape.json", engine::FileKind::Prefab, errors);
  ASSERT_EQ(errors.size(), 1u);
  // "a/b~c" turns into "a~1b~0c"; unescaped, it would read as key "a" followed by key "b~c".
  EXPECT_EQ(errors[0].path, "/components/0/fields/a~1b~0c");
}

}  // namespace
}  // namespace scenetest
