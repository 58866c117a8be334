/*
 * Keeps one level on show and rebuilds it when a file it depends on changes. Poll limits how often
 * CheckNow compares each file's stamp with the remembered one; the first difference leads to
 * Reload, which tears down the scene, clears the caches and builds the level or a problem screen.
 * Reload then gathers the file list and stamps anew, since an edit can change which files the
 * level uses.
 */
#include "app/game/LevelWatch.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game/replay/ReplayRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The size test comes first because the unsigned subtraction would wrap for a tail longer than s.
bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every string value of a JSON document.
void Strings(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_string()) {
    out.push_back(node.get<std::string>());
  } else if (node.is_structured()) {
    // Iterating an object yields its values, so keys are not collected; numbers, booleans and
    // nulls fall through.
    for (const auto& child : node) Strings(child, out);
  }
}

}  // namespace

LevelWatch::LevelWatch(engine::Engine& engine, int level) : _engine(engine), _level(level) {}

LevelWatch::Stamp LevelWatch::StampOf(const fs::path& file) {
  Stamp s;
  std::error_code ec;
  const auto time = fs::last_write_time(file, ec);
  // A missing file keeps the default stamp, so deleting a watched file or creating an absent one
  // counts as a change.
  if (ec) return s;
  s.exists = true;
  s.time = static_cast<int64_t>(time.time_since_epoch().count());
  s.size = fs::file_size(file, ec);
  return s;
}

void LevelWatch::Open() {
  Reload();
  // Reload has just counted the first build, which is not a reload.
  _reloads = 0;
}

bool LevelWatch::Poll(double now) {
  // After a look at 10.0 s, a call at 10.2 returns here and one at 10.25 looks again. The very low
  // initial _lastCheck lets the first call through.
  if (now - _lastCheck < kPollSeconds) return false;
  _lastCheck = now;
  return CheckNow();
}

bool LevelWatch::CheckNow() {
  for (const fs::path& file : _files) {
    if (StampOf(file) == _stamps[file]) continue;
    engine::Log::Info("Watch: " + file.string() + " changed; reloading level " + std::to_string(_level));
    Reload();
    // Reload has replaced _files, the list this loop walks, so the loop must end here.
    return true;
  }
  return false;
}

void LevelWatch::Reload() {
  // Outside a frame: the live copy goes first (OnDestroy and all), then everything is read afresh.
  std::vector<engine::Handle<engine::GameObject>> roots;
  // Destroying objects changes the list of roots, so handles are gathered first; one whose object
  // is gone by its turn is skipped.
  for (const auto& go : _engine.ActiveScene().Roots()) roots.emplace_back(go.get());
  for (auto& h : roots)
    if (engine::GameObject* go = h.Get()) engine::DestroyImmediate(go);
  engine::ContentLibrary::Of(_engine).Clear();
  // A renderer whose window did not open has no texture cache to clear.
  if (auto* renderer = _engine.GetSubsystem<engine::Renderer>(); renderer && renderer->IsOpen())
    renderer->Textures().Clear();
  _problems.clear();
  if (!game::replay::OpenLevelHost(_engine, _level, _problems)) {
    // Gives the problem screen at least one entry to show when the host fails without a reason.
    if (_problems.empty())
      _problems.push_back({"level " + std::to_string(_level), "", "could not be opened"});
    for (const engine::ContentError& e : _problems) engine::Log::Error("Watch: " + e.ToString());
    ShowProblems();
  } else {
    engine::Log::Info("Watch: level " + std::to_string(_level) + " is up");
  }
  // Runs after a failed load too, so that saving a correction to the broken file is noticed.
  CollectFiles();
  _stamps.clear();
  for (const fs::path& file : _files) _stamps[file] = StampOf(file);
  ++_reloads;
  // The windowed loop sleeps while nothing changes, so the new scene has to ask for its frame.
  _engine.RequestFrame();
}

void LevelWatch::CollectFiles() {
  const fs::path root = engine::ContentLibrary::Of(_engine).Root();
  _files.clear();
  const std::vector<std::string> levels = game::replay::LevelPrefabNames(root);
  std::vector<fs::path> queue;
  // Level 1 is levels[0]. A number out of range leaves the queue empty, and only the text tables
  // are watched.
  if (_level >= 1 && _level <= static_cast<int>(levels.size()))
    queue.push_back(root / "prefabs" / "levels" / (levels[size_t(_level - 1)] + ".json"));
  // The level file, the prefabs it places (and theirs) and the sprites any of them name.
  while (!queue.empty()) {
    fs::path file = queue.back();
    queue.pop_back();
    // Skipping files already listed also ends the walk when prefabs name each other in a circle.
    if (std::find(_files.begin(), _files.end(), file) != _files.end()) continue;
    // Listed before parsing, so a missing or malformed file is still watched.
    _files.push_back(file);
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, /*ignore_comments=*/true);
    if (doc.is_discarded()) continue;
    std::vector<std::string> strings;
    Strings(doc, strings);
    for (const std::string& s : strings) {
      // "prefabs/door" becomes root/prefabs/door.json. Sprites go straight to _files, as there is
      // nothing in them to follow.
      if (s.rfind("prefabs/", 0) == 0)
        queue.push_back(root / (EndsWith(s, ".json") ? s : s + ".json"));
      else if (EndsWith(s, ".svg") || EndsWith(s, ".png"))
        _files.push_back(engine::ResolveContentPath(s));
    }
  }
  // The text tables.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root / "Xml", ec))
    if (entry.path().extension() == ".xml") _files.push_back(entry.path());
  // unique drops only neighbouring duplicates, such as a sprite named by two prefabs, hence the
  // sort.
  std::sort(_files.begin(), _files.end());
  _files.erase(std::unique(_files.begin(), _files.end()), _files.end());
}

void LevelWatch::ShowProblems() {
  // A developer's screen over whatever part of the host came up: what is wrong, file and path.
  std::ostringstream text;
  text << "Level " << _level << " cannot be shown. Save a fix and it reloads.\n\n";
  for (const engine::ContentError& e : _problems) text << e.ToString() << "\n";
  engine::GameObject* root = _engine.CreateGameObject("WatchProblems", nullptr, engine::TransformKind::Rect);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = std::numeric_limits<int>::max() - 1;
  auto fill = [](engine::RectTransform* r, float inset) {
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    // An inset of 60 gives -120 on each axis, 60 for each of the two sides.
    r->sizeDelta = {-2 * inset, -2 * inset};
  };
  engine::GameObject* back = _engine.CreateGameObject("Back", root, engine::TransformKind::Rect);
  fill(back->GetRectTransform(), 0);
  back->AddComponent<engine::Image>()->color = engine::Color{0.12f, 0.08f, 0.06f, 0.92f};
  engine::GameObject* label = _engine.CreateGameObject("Problems", root, engine::TransformKind::Rect);
  fill(label->GetRectTransform(), 60);
  auto* t = label->AddComponent<engine::Text>();
  t->text = text.str();
  t->fontSize = 40;
  t->color = engine::Color{1.0f, 0.92f, 0.8f, 1.0f};
}

}  // namespace app
