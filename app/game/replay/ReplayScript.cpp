#include "app/game/replay/ReplayScript.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace game::replay {

namespace {

using nlohmann::json;

// Thrown inside the parser only, carrying the JSON path of the offending value.
struct ScriptError {
  std::string path;
  std::string message;
};

const std::map<std::string, ActionKind>& Kinds() {
  static const std::map<std::string, ActionKind> kinds = {
      {"down", ActionKind::Down},       {"move", ActionKind::Move},       {"up", ActionKind::Up},
      {"tap", ActionKind::Tap},         {"drag", ActionKind::Drag},       {"keyDown", ActionKind::KeyDown},
      {"keyUp", ActionKind::KeyUp},     {"key", ActionKind::Key},         {"pose", ActionKind::Pose},
      {"shake", ActionKind::Shake},     {"charger", ActionKind::Charger}, {"loud", ActionKind::Loud},
      {"clock", ActionKind::Clock}};
  return kinds;
}

double Number(const json& o, const char* key, const std::string& path, std::optional<double> fallback = {}) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (fallback) return *fallback;
    throw ScriptError{path + "/" + key, "expected a number, the key is missing"};
  }
  if (!it->is_number()) throw ScriptError{path + "/" + key, "expected a number"};
  return it->get<double>();
}

engine::Vector2 Point(const json& o, const char* key, const std::string& path) {
  auto it = o.find(key);
  const std::string where = path + "/" + key;
  if (it == o.end()) throw ScriptError{where, "expected a point [x, y], the key is missing"};
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw ScriptError{where, "expected a point [x, y] of two numbers"};
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

std::string Text(const json& o, const char* key, const std::string& path) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) throw ScriptError{path + "/" + key, "expected a text"};
  return it->get<std::string>();
}

Action ParseAction(const json& a, const std::string& path) {
  if (!a.is_object()) throw ScriptError{path, "expected an action object"};
  Action action;
  const std::string kind = Text(a, "do", path);
  auto found = Kinds().find(kind);
  if (found == Kinds().end()) throw ScriptError{path + "/do", "unknown action \"" + kind + "\""};
  action.kind = found->second;
  action.t = Number(a, "t", path);
  if (action.t < 0) throw ScriptError{path + "/t", "expected a time of 0 or more"};
  action.finger = static_cast<int>(Number(a, "finger", path, 0.0));
  if (action.finger < 0 || action.finger > 9) throw ScriptError{path + "/finger", "expected a finger 0..9"};
  switch (action.kind) {
    case ActionKind::Down:
    case ActionKind::Move:
    case ActionKind::Up:
    case ActionKind::Tap:
      action.at = Point(a, "at", path);
      break;
    case ActionKind::Drag:
      action.from = Point(a, "from", path);
      action.to = Point(a, "to", path);
      action.seconds = Number(a, "seconds", path, 0.3);
      action.hold = Number(a, "hold", path, 0.0);
      if (action.seconds <= 0 || action.seconds > 30) throw ScriptError{path + "/seconds", "expected 0 < seconds <= 30"};
      if (action.hold < 0 || action.hold > 30) throw ScriptError{path + "/hold", "expected 0 <= hold <= 30"};
      break;
    case ActionKind::KeyDown:
    case ActionKind::KeyUp:
    case ActionKind::Key: {
      const std::string key = Text(a, "key", path);
      action.keyCode = KeyCodeFor(key);
      if (action.keyCode == 0) throw ScriptError{path + "/key", "unknown key \"" + key + "\""};
      break;
    }
    case ActionKind::Pose: {
      action.pose = Text(a, "pose", path);
      static const char* poses[] = {"Device", "FaceUp", "Upright", "UpsideDown", "LeftEdgeDown", "RightEdgeDown"};
      if (std::find(std::begin(poses), std::end(poses), action.pose) == std::end(poses))
        throw ScriptError{path + "/pose", "expected Device, FaceUp, Upright, UpsideDown, LeftEdgeDown or RightEdgeDown"};
      break;
    }
    case ActionKind::Shake:
    case ActionKind::Charger:
    case ActionKind::Loud: {
      auto it = a.find("on");
      if (it != a.end() && !it->is_boolean()) throw ScriptError{path + "/on", "expected true or false"};
      action.on = it == a.end() ? true : it->get<bool>();
      break;
    }
    case ActionKind::Clock: {
      const std::string time = Text(a, "time", path);
      int h = -1, m = -1;
      char colon = 0;
      std::istringstream in(time);
      if (!(in >> h >> colon >> m) || colon != ':' || h < 0 || h > 23 || m < 0 || m > 59 || !in.eof())
        throw ScriptError{path + "/time", "expected a 24-hour time \"HH:MM\""};
      action.hour = h;
      action.minute = m;
      break;
    }
  }
  return action;
}

}  // namespace

int KeyCodeFor(const std::string& name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if (c > 32 && c < 127) return c;
    return 0;
  }
  static const std::map<std::string, int> named = {
      {"space", SDLK_SPACE}, {"return", SDLK_RETURN}, {"escape", SDLK_ESCAPE}, {"backspace", SDLK_BACKSPACE},
      {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},   {"up", SDLK_UP},         {"down", SDLK_DOWN},
      {"f1", SDLK_F1},       {"ctrl", SDLK_LCTRL}};
  auto it = named.find(name);
  return it == named.end() ? 0 : it->second;
}

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error) {
  // Scripts may carry // and /* */ comments, like the content files.
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) {
    error = fileName + ": not valid JSON";
    return std::nullopt;
  }
  try {
    if (!doc.is_object()) throw ScriptError{"", "expected an object with \"actions\""};
    Script script;
    if (auto it = doc.find("description"); it != doc.end() && it->is_string()) script.description = it->get<std::string>();
    auto actions = doc.find("actions");
    if (actions == doc.end() || !actions->is_array()) throw ScriptError{"/actions", "expected an array of actions"};
    for (size_t i = 0; i < actions->size(); ++i)
      script.actions.push_back(ParseAction((*actions)[i], "/actions/" + std::to_string(i)));
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const Action& a, const Action& b) { return a.t < b.t; });
    double last = 0.0;
    for (const Action& a : script.actions)
      last = std::max(last, a.t + (a.kind == ActionKind::Drag ? a.seconds + a.hold : 0.0));
    script.duration = Number(doc, "duration", "", last + 3.0);
    if (script.duration <= 0 || script.duration > 600)
      throw ScriptError{"/duration", "expected 0 < duration <= 600 seconds"};
    if (script.duration < last) throw ScriptError{"/duration", "expected a duration that covers the last action"};
    return script;
  } catch (const ScriptError& e) {
    error = fileName + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.message;
    return std::nullopt;
  }
}

std::optional<Script> LoadScript(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file, error);
}

}  // namespace game::replay
