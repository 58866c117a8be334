/*
 * Turns scene and prefab JSON into Prefab templates and makes compiled scenes live. Loads by name
 * go through the cache and a name check to CompileFile and CompileText, where a PrefabCompiler
 * walks the parsed document twice: once to build objects and components, once to fill them. A
 * prefab placed inside a file comes back into the library through LoadPrefabForPlacement, so
 * compiles nest, and _compiling holds the names in progress. Prefabs stay cached, while a compiled
 * scene waits in _scenes until the installed loader takes it out and hands its roots to the live
 * scene.
 */
#include "engine/scene/ContentLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/files/ContentFolder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::string_view kScenePrefix = "scenes/";

std::string DisplayName(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) return file.generic_string();
  // Relative to the working folder when inside it ("content/scenes/main.json"), else as given.
  std::filesystem::path rel = file.lexically_proximate(cwd);
  // With /work/game as the working folder, /data/x.json would come out as "../../data/x.json";
  // such a climbing path is harder to read than the one given, so that one is kept.
  if (rel.empty() || *rel.begin() == "..") return file.generic_string();
  return rel.generic_string();
}

// Content names come from files and the command line: keep them inside the content folder.
bool IsSafeName(std::string_view name) {
  // A backslash is a folder separator on Windows and would slip past the split at "/" below; a NUL
  // would end the name early in calls that take C strings.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The "<=" lets the loop see the empty part after a trailing slash: in "prefabs/" the slash is
  // at 7, start becomes 8, which equals the size, and the empty part is refused.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Gives "main" for both "main" and "scenes/main", so both spellings share one entry in _scenes.
std::string SceneName(std::string_view name) {
  if (name.substr(0, kScenePrefix.size()) == kScenePrefix) name.remove_prefix(kScenePrefix.size());
  return std::string(name);
}

std::string ReadJsonError(const std::exception& e) {
  std::string what = e.what();
  // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
  if (!what.empty() && what.front() == '[') {
    size_t close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
  }
  return "bad JSON: " + what;
}

}  // namespace

// Builds one file into a Prefab: first the object tree and the components (structure), then,
// once every object exists so that references can be resolved, transforms, fields and
// bindings. Any error leaves the Prefab to be thrown away; nothing touches a live scene.
class PrefabCompiler : public LoadContext {
 public:
  PrefabCompiler(ContentLibrary& library, Prefab& out, FileKind kind)
      : LoadContext(out.File()), _library(library), _out(out), _kind(kind) {}

  // Runs the two phases and then the types' checks. Errors are collected rather than ending the
  // walk at the first one, so one compile can report many problems of a file.
  bool Compile(const json& doc) {
    if (_kind == FileKind::Scene) {
      if (!doc.is_object()) return detail::ExpectedGot(*this, "an object {\"objects\": [...]}", doc);
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
          ErrorAt(it.key(), "unknown key \"" + it.key() + "\" (a scene file has \"objects\")");
      auto objects = doc.find("objects");
      if (objects == doc.end()) return Error("a scene file needs \"objects\": [...]");
      auto scope = Enter("objects");
      if (!objects->is_array()) return detail::ExpectedGot(*this, "an array of objects", *objects);
      for (size_t i = 0; i < objects->size(); ++i) {
        auto s = Enter(i);
        BuildObject((*objects)[i], nullptr);
      }
      // Phase 2 relies on what phase 1 has verified: the JSON shapes, and one list entry for each
      // object and component. A refused object has no entry, so going on would pair later JSON
      // with the wrong objects.
      if (Failed()) return false;
      // Phase 2 visits the JSON in the same order as phase 1, so these counters are all that links
      // each JSON node to the object or component built from it.
      _objectIndex = 0;
      _componentIndex = 0;
      for (size_t i = 0; i < objects->size(); ++i) {
        auto s = Enter(i);
        FillObject((*objects)[i]);
      }
    } else {
      // A prefab file is a single object, and so has one root. That object may itself be a
      // placement of another prefab, since BuildObject handles both forms.
      BuildObject(doc, nullptr);
      if (Failed()) return false;
      FillObject(doc);
    }
    RunChecks();
    return !Failed();
  }

  GameObject* ResolveObject(std::string_view path) override {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "UI/Menu/Title" splits into the root name "UI" and the rest "Menu/Title", which FindChild
    // looks up below that root. Without a slash the rest is empty and the root itself is the
    // answer.
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : _out.Storage().Roots()) {
      if (root->Name() != head) continue;
      if (rest.empty()) return root.get();
      // Roots may share a name, so a root without the wanted child does not end the search; the
      // next one of that name is tried.
      if (GameObject* found = root->FindChild(rest)) return found;
    }
    return nullptr;
  }

 private:
  // Ties a component built in phase 1 to its type and its place in the file, for filling its
  // fields in phase 2 and for the checks after that.
  struct BuiltComponent {
    Component* component;
    const TypeInfo* type;
    std::string path;  // JSON pointer of the component in the file
    bool fieldsFailed = false;
  };

  // The types' own checks, once every field of the file is in place; a component whose fields
  // did not read has its errors already, and its checks would only see defaults.
  void RunChecks() {
    for (const BuiltComponent& built : _components) {
      if (built.fieldsFailed) continue;
      const std::string fields = built.path + "/fields";
      // The scopes entered during the walk are closed by now, so the error location is put
      // together from the stored path, for example "/objects/3/components/1/fields" and the
      // field's name.
      built.type->RunChecks(*built.component, [&](std::string_view field, std::string message) {
        ErrorAtPath(fields, field,
                    built.type->Name() + " on \"" + built.component->GetGameObject().Name() +
                        "\": " + std::move(message));
      });
    }
  }

  // Reports each key of `j` that is not in `allowed`, so that a misspelt key is an error instead
  // of being silently ignored. The message lists the accepted keys, such as "type, enabled,
  // fields".
  bool CheckKeys(const json& j, std::initializer_list<std::string_view> allowed, const char* what) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      ok = ErrorAt(it.key(), "unknown key \"" + it.key() + "\" in " + what + " (expected " + list + ")");
    }
    return ok;
  }

  // Reads an optional value of the given kind into `out`; false (with an error) on a wrong kind.
  template <class V>
  bool Optional(const json& j, const char* key, V& out) {
    auto it = j.find(key);
    // A missing key is no error and leaves `out` untouched, so callers put the default in it
    // beforehand.
    if (it == j.end()) return true;
    auto scope = Enter(key);
    return ValueTraits<V>::Parse(*it, out, *this);
  }

  // Phase 1 ------------------------------------------------------------------------------------
  void BuildObject(const json& j, GameObject* parent) {
    if (!j.is_object()) {
      detail::ExpectedGot(*this, "an object", j);
      return;
    }
    if (j.contains("prefab")) {
      BuildPlacement(j, parent);
      return;
    }
    CheckKeys(j, {"name", "active", "tag", "layer", "transform", "rect", "components", "children"},
              "an object");
    // A missing or bad name is reported, but the object is still built so that problems in its
    // components and children are found in the same run; the Failed() test after phase 1 then
    // discards the result.
    std::string name;
    auto n = j.find("name");
    if (n == j.end()) {
      Error("an object needs a \"name\"");
    } else if (!n->is_string()) {
      auto scope = Enter("name");
      detail::ExpectedGot(*this, "a string", *n);
    } else {
      name = n->get<std::string>();
      // References are paths of names: a "/" inside a name would make them ambiguous.
      if (name.empty() || name.find('/') != std::string::npos)
        ErrorAt("name", "a name must be non-empty and without \"/\", got \"" + name + "\"");
    }
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    Optional(j, "active", active);
    Optional(j, "tag", tag);
    Optional(j, "layer", layer);
    const bool rect = j.contains("rect");
    if (rect && j.contains("transform"))
      ErrorAt("rect", "an object has either \"transform\" or \"rect\", not both");

    // A root is created inactive whatever the file says, and AddRoot keeps the state it asked for.
    // The scene loader switches such roots on only after all of them have joined the live scene.
    // Children get their own state at once.
    GameObject* go = _out.Storage().CreateGameObject(
        name, parent, rect ? TransformKind::Rect : TransformKind::Plain, parent ? active : false);
    go->tag = tag;
    go->layer = layer;
    if (!parent) _out.AddRoot(go, active);
    // Added before the children are built, because FillObject takes its entry before it descends.
    // An object A with children B and C, followed by D, gives the order A, B, C, D in both phases.
    _objects.push_back(go);

    if (auto cs = j.find("components"); cs != j.end()) {
      auto scope = Enter("components");
      if (!cs->is_array()) {
        detail::ExpectedGot(*this, "an array of components", *cs);
      } else {
        for (size_t i = 0; i < cs->size(); ++i) {
          auto s = Enter(i);
          BuildComponent((*cs)[i], *go);
        }
      }
    }
    if (auto children = j.find("children"); children != j.end()) {
      auto scope = Enter("children");
      if (!children->is_array()) {
        detail::ExpectedGot(*this, "an array of objects", *children);
      } else {
        for (size_t i = 0; i < children->size(); ++i) {
          auto s = Enter(i);
          BuildObject((*children)[i], go);
        }
      }
    }
  }

  // Creates one component with default field values. Its fields wait for phase 2, since they may
  // refer to objects that come later in the file.
  void BuildComponent(const json& j, GameObject& go) {
    if (!j.is_object()) {
      detail::ExpectedGot(*this, "a component {\"type\": ..., \"fields\": {...}}", j);
      return;
    }
    CheckKeys(j, {"type", "enabled", "fields"}, "a component");
    auto t = j.find("type");
    if (t == j.end()) {
      Error("a component needs a \"type\"");
      return;
    }
    if (!t->is_string()) {
      auto scope = Enter("type");
      detail::ExpectedGot(*this, "a string", *t);
      return;
    }
    const std::string& typeName = t->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->IsComponent()) {
      ErrorAt("type", "unknown component type \"" + typeName + "\"");
      return;
    }
    // The object already got its transform when it was created, so listing one as a component
    // would ask for a second.
    if (type->Type() == typeid(Transform) || type->Type() == typeid(RectTransform)) {
      ErrorAt("type", "every object has its " + typeName + "; set it with \"transform\" or \"rect\"");
      return;
    }
    if (!type->CanCreate()) {
      ErrorAt("type", typeName + " cannot be created from a file (it has no default constructor)");
      return;
    }
    bool enabled = true;
    Optional(j, "enabled", enabled);
    // Only the shape is checked here. The error stops the compile before phase 2, so FillFields
    // can count on getting an object.
    if (auto f = j.find("fields"); f != j.end() && !f->is_object()) {
      auto scope = Enter("fields");
      detail::ExpectedGot(*this, "an object of field values", *f);
    }
    Component* c = go.AddComponent(type->Create());
    c->SetEnabled(enabled);
    // The path is stored now because RunChecks needs it after this scope has closed.
    _components.push_back({c, type, JsonPath()});
  }

  // Copies the root of another prefab into this file's storage and applies the placement's own
  // name, tag, layer and active state. The transform and the overrides follow in phase 2. Each
  // early return comes with an error, so a placement without an entry in _objects never reaches
  // that phase.
  void BuildPlacement(const json& j, GameObject* parent) {
    CheckKeys(j, {"prefab", "name", "active", "tag", "layer", "transform", "rect", "overrides"},
              "a prefab placement");
    const json& p = j["prefab"];
    if (!p.is_string()) {
      auto scope = Enter("prefab");
      detail::ExpectedGot(*this, "a prefab name such as \"prefabs/coin\"", p);
      return;
    }
    const std::string prefabName = p.get<std::string>();
    ContentErrors nested;
    // This may compile the other file on the spot with a PrefabCompiler of its own; the state of
    // this one is not touched apart from the error it receives when that fails.
    const Prefab* prefab = _library.LoadPrefabForPlacement(prefabName, nested, *this);
    if (!prefab) return;
    GameObject& source = prefab->Root(0);
    // The prefab's own state is the default, and "active" in the placement replaces it.
    bool active = prefab->RootActive(0);
    Optional(j, "active", active);
    GameObject* go = CloneSubtree(source, _out.Storage(), parent, parent ? active : false);
    if (!go) {
      Error("could not place prefab \"" + prefabName + "\"");
      return;
    }
    if (auto n = j.find("name"); n != j.end()) {
      std::string name;
      if (Optional(j, "name", name)) {
        if (name.empty() || name.find('/') != std::string::npos)
          ErrorAt("name", "a name must be non-empty and without \"/\", got \"" + name + "\"");
        go->SetName(name);
      }
    }
    Optional(j, "tag", go->tag);
    Optional(j, "layer", go->layer);
    // The prefab decides which kind of transform the object has. FillTransform reads just the key
    // of that kind, so without these two errors the other key would be ignored without a word.
    if (j.contains("rect") && !go->GetRectTransform())
      ErrorAt("rect", "prefab \"" + prefabName + "\" has a plain transform; use \"transform\"");
    if (j.contains("transform") && go->GetRectTransform())
      ErrorAt("transform", "prefab \"" + prefabName + "\" is a UI object; use \"rect\"");
    if (!parent) _out.AddRoot(go, active);
    _objects.push_back(go);
  }

  // Phase 2 ------------------------------------------------------------------------------------
  void FillTransform(const json& j, GameObject& go) {
    // The key follows from the object as built, which also covers placed prefabs, whose JSON here
    // need not mention a transform at all. Without the key the values stay as they are.
    const bool rect = go.GetRectTransform() != nullptr;
    const char* key = rect ? "rect" : "transform";
    auto it = j.find(key);
    if (it == j.end()) return;
    const TypeInfo* info = TypeRegistry::Instance().Find(rect ? std::type_index(typeid(RectTransform))
                                                              : std::type_index(typeid(Transform)));
    auto scope = Enter(key);
    detail::ParseRecord(*info, static_cast<Component*>(&go.GetTransform()), *it, *this);
  }

  void FillFields(const json& fields, Component& c, const TypeInfo& type) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      // An unknown field is reported and skipped, so the remaining fields are still read and their
      // errors show up in the same run.
      const FieldInfo* field = type.FindField(it.key());
      if (!field) {
        ErrorAt(it.key(), "unknown field \"" + it.key() + "\" of " + type.Name());
        continue;
      }
      auto scope = Enter(it.key());
      field->Parse(&c, *it, *this);
    }
  }

  void FillObject(const json& j) {
    // Takes the next object in phase 1 order. This must happen exactly once per JSON object and
    // before the children are visited, or every later object would be filled from the wrong JSON.
    GameObject* go = _objects[_objectIndex++];
    FillTransform(j, *go);
    if (j.contains("prefab")) {
      auto o = j.find("overrides");
      if (o == j.end()) return;
      auto scope = Enter("overrides");
      if (!o->is_object()) {
        detail::ExpectedGot(*this, "an object {\"Type\": {fields}}", *o);
        return;
      }
      for (auto it = o->begin(); it != o->end(); ++it) {
        const TypeInfo* type = TypeRegistry::Instance().Find(it.key());
        if (!type || !type->IsComponent()) {
          ErrorAt(it.key(), "unknown component type \"" + it.key() + "\"");
          continue;
        }
        // Overrides are keyed by type name and looked up on the placed root, after its clone
        // already holds the prefab's values; fields not named here keep those.
        Component* c = type->FindOn(*go);
        if (!c) {
          ErrorAt(it.key(), "the placed prefab's root \"" + go->Name() + "\" has no " + it.key());
          continue;
        }
        auto s = Enter(it.key());
        if (!it->is_object()) {
          detail::ExpectedGot(*this, "an object of field values", *it);
          continue;
        }
        FillFields(*it, *c, *type);
      }
      return;
    }
    if (auto cs = j.find("components"); cs != j.end()) {
      auto scope = Enter("components");
      for (size_t i = 0; i < cs->size(); ++i) {
        auto s = Enter(i);
        // Counted up even when the component has no "fields", because phase 1 added an entry for
        // it too.
        BuiltComponent& built = _components[_componentIndex++];
        auto f = (*cs)[i].find("fields");
        if (f == (*cs)[i].end()) continue;
        auto fs = Enter("fields");
        // A grown error count is how a failure inside these fields is noticed; RunChecks then
        // passes over this component.
        const size_t before = Errors().size();
        if (f != (*cs)[i].end()) FillFields(*f, *built.component, *built.type);
        built.fieldsFailed = Errors().size() != before;
      }
    }
    if (auto children = j.find("children"); children != j.end()) {
      auto scope = Enter("children");
      for (size_t i = 0; i < children->size(); ++i) {
        auto s = Enter(i);
        FillObject((*children)[i]);
      }
    }
  }

  ContentLibrary& _library;
  Prefab& _out;
  FileKind _kind;
  std::vector<GameObject*> _objects;  // in file order, depth first
  std::vector<BuiltComponent> _components;
  size_t _objectIndex = 0;
  size_t _componentIndex = 0;
};

// --- ContentLibrary ---------------------------------------------------------------------------

ContentLibrary::ContentLibrary(Engine& engine, std::filesystem::path root)
    : _engine(engine), _root(std::move(root)) {}

ContentLibrary::~ContentLibrary() {
  // The installed loader captures this library, so it has to be taken out of the engine before the
  // library is gone.
  if (_loaderInstalled) _engine.SetSceneLoader(nullptr);
}

std::filesystem::path ContentLibrary::DefaultRoot() {
  // Absolute, so that a later change of the working folder does not move it.
  return ContentFolder::Locate();
}

ContentLibrary& ContentLibrary::Of(Engine& engine) {
  if (auto* existing = engine.GetSubsystem<ContentLibrary>()) return *existing;
  return engine.AddSubsystem<ContentLibrary>(engine);
}

std::filesystem::path ContentLibrary::PathOf(std::string_view name) const {
  // The extension is appended as text, so a dot in the name survives: "prefabs/coin.v2" gives
  // coin.v2.json, where replacing the extension would give coin.json.
  return _root / (std::string(name) + ".json");
}

std::unique_ptr<Prefab> ContentLibrary::CompileText(std::string_view text, const std::string& fileName,
                                                    FileKind kind, ContentErrors& errors) {
  json doc;
  try {
    // Comments in the JSON are accepted. Syntax errors arrive as exceptions and become one error
    // for the whole file.
    doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    errors.push_back({fileName, "", ReadJsonError(e)});
    return nullptr;
  }
  auto prefab = std::make_unique<Prefab>(_engine, fileName);
  PrefabCompiler compiler(*this, *prefab, kind);
  bool ok = false;
  try {
    // An exception thrown while objects are built or filled becomes an ordinary error of this
    // file, so it does not escape into the caller or leave a name behind in _compiling.
    ok = compiler.Compile(doc);
  } catch (const std::exception& e) {
    compiler.Error(std::string("could not be loaded: ") + e.what());
  }
  ContentErrors found = compiler.TakeErrors();
  // Returning here destroys the Prefab with everything built so far, so a caller gets either a
  // complete template or none.
  if (!ok || !found.empty()) {
    errors.insert(errors.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return nullptr;
  }
  return prefab;
}

std::unique_ptr<Prefab> ContentLibrary::CompileFile(const std::filesystem::path& file, FileKind kind,
                                                    ContentErrors& errors) {
  const std::string display = DisplayName(file);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back({display, "", "cannot open the file"});
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return CompileText(text.str(), display, kind, errors);
}

namespace {
// Logs the errors from index `from` on and appends them to `out`, which may be null when the
// caller does not want them.
void Report(const ContentErrors& errors, size_t from, ContentErrors* out, bool log) {
  if (log)
    for (size_t i = from; i < errors.size(); ++i) Log::Error(errors[i].ToString());
  if (out) out->insert(out->end(), errors.begin() + static_cast<std::ptrdiff_t>(from), errors.end());
}
}  // namespace

// Looks in the cache, checks the name, refuses cycles, and only then reads the file. Failures are
// not cached, so a corrected file loads on the next call.
const Prefab* ContentLibrary::LoadPrefabUnlogged(std::string_view name, ContentErrors& errors) {
  const std::string key(name);
  if (auto it = _prefabs.find(key); it != _prefabs.end()) return it->second.get();
  if (!IsSafeName(name)) {
    errors.push_back(
        {key, "", "not a content name (expected names such as \"prefabs/coin\", inside the content folder)"});
    return nullptr;
  }
  // If prefabs/a places prefabs/b and that places prefabs/a, the list holds a and b when a is
  // asked for again, and the message reads "prefabs/a -> prefabs/b -> prefabs/a". Without this
  // test the compiles would nest without end.
  if (std::find(_compiling.begin(), _compiling.end(), key) != _compiling.end()) {
    std::string chain;
    for (const std::string& c : _compiling) chain += c + " -> ";
    errors.push_back({DisplayName(PathOf(key)), "", "prefab places itself: " + chain + key});
    return nullptr;
  }
  // The name stays listed exactly as long as its file is being compiled; placing the same prefab
  // twice side by side is therefore no cycle.
  _compiling.push_back(key);
  auto prefab = CompileFile(PathOf(key), FileKind::Prefab, errors);
  _compiling.pop_back();
  if (!prefab) return nullptr;
  // The map holds the Prefab by pointer, so the returned address stays valid when further prefabs
  // are added, until Clear or the library's end.
  return (_prefabs[key] = std::move(prefab)).get();
}

const Prefab* ContentLibrary::LoadPrefabForPlacement(const std::string& name, ContentErrors& nested,
                                                     LoadContext& ctx) {
  // Nothing is logged at this level: the problem travels up as an error of the placing file, and
  // the outermost LoadPrefab or CompileScene logs it once.
  const Prefab* prefab = LoadPrefabUnlogged(name, nested);
  if (!prefab) {
    // The placed file's own problems first (they name that file), then where it was placed.
    std::string first = nested.empty() ? std::string() : ": " + nested.front().ToString();
    ctx.ErrorAt("prefab", "prefab \"" + name + "\" could not be loaded" + first);
  }
  return prefab;
}

const Prefab* ContentLibrary::LoadPrefab(std::string_view name, ContentErrors* errors) {
  ContentErrors found;
  const Prefab* prefab = LoadPrefabUnlogged(name, found);
  Report(found, 0, errors, _logErrors);
  return prefab;
}

// Keeps the compiled scene in _scenes, so that LoadScene can report errors first and the loader
// can pick up the same result without reading the file again.
const Prefab* ContentLibrary::CompileScene(std::string_view name, ContentErrors* errors) {
  const std::string key = SceneName(name);
  if (auto it = _scenes.find(key); it != _scenes.end()) return it->second.get();
  ContentErrors found;
  std::unique_ptr<Prefab> scene;
  if (!IsSafeName(key)) {
    found.push_back({key, "", "not a scene name (expected names such as \"main\" for scenes/main.json)"});
  } else {
    scene = CompileFile(PathOf(std::string(kScenePrefix) + key), FileKind::Scene, found);
  }
  Report(found, 0, errors, _logErrors);
  if (!scene) return nullptr;
  return (_scenes[key] = std::move(scene)).get();
}

std::unique_ptr<Prefab> ContentLibrary::TakeScene(std::string_view name) {
  const std::string key = SceneName(name);
  if (!CompileScene(key)) return nullptr;
  // Extracting the entry passes ownership to the caller and empties the cache slot. The objects
  // are about to go live, so the next load of this scene has to compile a fresh set.
  return std::move(_scenes.extract(key).mapped());
}

bool ContentLibrary::LoadScene(std::string_view name, ContentErrors* errors) {
  const std::string key = SceneName(name);
  // Compiling comes before the engine is asked for anything, so a broken file leaves the current
  // scene alone and its errors reach the caller directly.
  if (!CompileScene(key, errors)) return false;
  InstallSceneLoader();
  // Inside a frame the engine is only asked for the switch, and true means that the scene compiled
  // and the request was made. Outside a frame the result of the load itself is returned.
  if (_engine.InFrame()) {
    _engine.LoadScene(key);
    return true;
  }
  return _engine.LoadSceneNow(key);
}

void ContentLibrary::InstallSceneLoader() {
  _loaderInstalled = true;
  _engine.SetSceneLoader([this](Scene& scene, std::string_view name) {
    // The compiled objects become the live scene themselves: a copy would keep a second whole
    // scene (and a third copy of every placed prefab) for a scene that is loaded once.
    std::unique_ptr<Prefab> compiled = TakeScene(name);
    if (!compiled) return false;
    // The roots and their wanted states are listed before the first one is handed over, so the
    // loops below do not ask the Prefab about roots it has already given away.
    std::vector<std::pair<GameObject*, bool>> roots;
    for (size_t i = 0; i < compiled->RootCount(); ++i)
      roots.emplace_back(&compiled->Root(i), compiled->RootActive(i));
    for (const auto& [root, active] : roots) scene.AdoptRoot(*root);
    // Switched on in a second pass, so that whatever runs on activation finds all the other roots
    // already in the scene.
    for (const auto& [root, active] : roots)
      if (active) root->SetActive(true);
    return true;
  });
}

// Pointers returned earlier by LoadPrefab and CompileScene are invalid after this, since the cache
// owns those templates.
void ContentLibrary::Clear() {
  _prefabs.clear();
  _scenes.clear();
}

}  // namespace engine
