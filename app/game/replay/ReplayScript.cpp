/*
 * Reads a JSON replay script into a Script whose actions are checked, filled with defaults and
 * sorted by time. LoadScript reads the file and passes its text to ParseScript, which runs
 * ParseAction on each entry; small helpers fetch one typed value each. A bad value anywhere throws
 * a ScriptError with its JSON path, and ParseScript turns that into the error text and an empty
 * result, so a script is accepted whole or not at all. The range checks matter beyond this point,
 * because the runner expands the values into frames and finger ids without checking them again.
 */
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
  // Built up on the way down, as in "/actions/2/points/0"; empty stands for the document itself.
  std::string path;
  std::string message;
};

// The spellings accepted for "do", case-sensitive. A new kind needs an entry here, a case in
// ParseAction and one in the runner's Timeline::Add, and one in Action::Length if it lasts longer
// than a moment.
const std::map<std::string, ActionKind>& Kinds() {
  static const std::map<std::string, ActionKind> kinds = {
      {"down", ActionKind::Down},       {"move", ActionKind::Move},       {"up", ActionKind::Up},
      {"tap", ActionKind::Tap},         {"drag", ActionKind::Drag},       {"keyDown", ActionKind::KeyDown},
      {"keyUp", ActionKind::KeyUp},     {"key", ActionKind::Key},         {"pose", ActionKind::Pose},
      {"shake", ActionKind::Shake},     {"charger", ActionKind::Charger}, {"loud", ActionKind::Loud},
      {"clock", ActionKind::Clock},     {"touch", ActionKind::Touch},     {"pinch", ActionKind::Pinch},
      {"swipe", ActionKind::Swipe},     {"wheel", ActionKind::Wheel},     {"type", ActionKind::Type}};
  return kinds;
}

// The fallback stands in for an absent key only. A key that is present with another type, null
// included, is an error even where a default exists.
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

// Same rule as Point, for an element of a list: there is no key to look up, and `where` is already
// the full path.
engine::Vector2 PointAt(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw ScriptError{where, "expected a point [x, y] of two numbers"};
  return {v[0].get<float>(), v[1].get<float>()};
}

std::string Text(const json& o, const char* key, const std::string& path) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) throw ScriptError{path + "/" + key, "expected a text"};
  return it->get<std::string>();
}

// Reads the fields common to all actions first, then those of its kind. Keys that the kind doesn't
// use are ignored, not refused.
Action ParseAction(const json& a, const std::string& path) {
  if (!a.is_object()) throw ScriptError{path, "expected an action object"};
  Action action;
  const std::string kind = Text(a, "do", path);
  auto found = Kinds().find(kind);
  if (found == Kinds().end()) throw ScriptError{path + "/do", "unknown action \"" + kind + "\""};
  action.kind = found->second;
  action.t = Number(a, "t", path);
  if (action.t < 0) throw ScriptError{path + "/t", "expected a time of 0 or more"};
  // Checked before the conversion: a number far outside int's range has no int value.
  const double finger = Number(a, "finger", path, 0.0);
  // The bounds match the cast below, which cuts off the fraction: 9.5 becomes 9 and -0.5 becomes
  // 0, so whatever passes ends up in 0..9.
  if (finger <= -1 || finger >= 10) throw ScriptError{path + "/finger", "expected a finger 0..9"};
  action.finger = static_cast<int>(finger);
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
      // Zero is refused for the movement but allowed for the hold, where it means lifting right
      // after the last move.
      if (action.seconds <= 0 || action.seconds > 30) throw ScriptError{path + "/seconds", "expected 0 < seconds <= 30"};
      if (action.hold < 0 || action.hold > 30) throw ScriptError{path + "/hold", "expected 0 <= hold <= 30"};
      break;
    case ActionKind::KeyDown:
    case ActionKind::KeyUp:
    case ActionKind::Key: {
      const std::string key = Text(a, "key", path);
      action.keyCode = KeyCodeFor(key);
      // KeyCodeFor returns 0 for a name it doesn't know, so 0 can never be a valid key here.
      if (action.keyCode == 0) throw ScriptError{path + "/key", "unknown key \"" + key + "\""};
      break;
    }
    case ActionKind::Pose: {
      action.pose = Text(a, "pose", path);
      // Must match the names compared in Timeline::Add: one added only here would pass the parser
      // and then be played as Device.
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
      // Leaving out "on" switches the thing on; only the switching off has to be written.
      action.on = it == a.end() ? true : it->get<bool>();
      if (action.kind == ActionKind::Shake) {
        action.strength = static_cast<float>(Number(a, "strength", path, 4.5));
        if (action.strength < 0 || action.strength > 10) throw ScriptError{path + "/strength", "expected 0 <= strength <= 10 (g)"};
        const double frames = Number(a, "frames", path, 0.0);
        // The range is tested first, so the cast only sees values that fit an int; the comparison
        // then refuses fractions such as 2.5. The limit of 36000 frames is 600 s at 60 frames a
        // second, the longest duration a script may have.
        if (frames < 0 || frames > 36000 || frames != static_cast<int>(frames))
          throw ScriptError{path + "/frames", "expected a whole number of frames, 0..36000"};
        action.frames = static_cast<int>(frames);
        if (action.frames > 0 && !action.on) throw ScriptError{path + "/frames", "a shake that is switched off has no frames"};
      }
      if (action.kind == ActionKind::Loud) {
        action.level = static_cast<float>(Number(a, "level", path, 0.36));
        // Checked before the runner takes the square root of it for the amplitude.
        if (action.level <= 0 || action.level > 1) throw ScriptError{path + "/level", "expected 0 < level <= 1"};
      }
      break;
    }
    case ActionKind::Touch: {
      auto it = a.find("points");
      if (it == a.end() || !it->is_array() || it->empty())
        throw ScriptError{path + "/points", "expected a list of points [[x, y], ...]"};
      for (size_t i = 0; i < it->size(); ++i)
        action.points.push_back(PointAt((*it)[i], path + "/points/" + std::to_string(i)));
      // Counts the ids in use from `finger` up: finger 7 with three points makes 10 and uses 7, 8
      // and 9, while a fourth point makes 11 and is refused.
      if (action.finger + static_cast<int>(action.points.size()) > 10)
        throw ScriptError{path + "/points", "expected at most 10 fingers in all (finger + points)"};
      action.seconds = Number(a, "seconds", path, 1.0);
      if (action.seconds <= 0 || action.seconds > 30) throw ScriptError{path + "/seconds", "expected 0 < seconds <= 30"};
      break;
    }
    case ActionKind::Pinch:
      action.at = Point(a, "at", path);
      // For a pinch "from" and "to" are plain distances between the fingers, unlike in a drag or
      // swipe, where the same keys hold points.
      action.spreadFrom = static_cast<float>(Number(a, "from", path, 100.0));
      action.spreadTo = static_cast<float>(Number(a, "to", path, 400.0));
      if (action.spreadFrom < 0 || action.spreadTo < 0) throw ScriptError{path + "/from", "expected finger distances of 0 or more"};
      action.seconds = Number(a, "seconds", path, 0.5);
      if (action.seconds <= 0 || action.seconds > 30) throw ScriptError{path + "/seconds", "expected 0 < seconds <= 30"};
      // The second finger is `finger` + 1, which must not go beyond 9.
      if (action.finger > 8) throw ScriptError{path + "/finger", "expected a finger 0..8 (a pinch takes two)"};
      break;
    case ActionKind::Wheel: {
      action.at = Point(a, "at", path);
      const double count = Number(a, "count", path, 1.0);
      if (count < 1 || count > 100 || count != static_cast<int>(count))
        throw ScriptError{path + "/count", "expected a whole number of notches, 1..100"};
      action.count = static_cast<int>(count);
      auto it = a.find("up");
      if (it != a.end() && !it->is_boolean()) throw ScriptError{path + "/up", "expected true or false"};
      action.up = it == a.end() ? true : it->get<bool>();
      break;
    }
    case ActionKind::Swipe: {
      action.from = Point(a, "from", path);
      action.to = Point(a, "to", path);
      action.seconds = Number(a, "seconds", path, 0.1);
      if (action.seconds <= 0 || action.seconds > 5) throw ScriptError{path + "/seconds", "expected 0 < seconds <= 5"};
      const double count = Number(a, "count", path, 1.0);
      if (count < 1 || count > 1000 || count != static_cast<int>(count))
        throw ScriptError{path + "/count", "expected a whole number of swipes, 1..1000"};
      action.count = static_cast<int>(count);
      // Measured from start to start, so the default depends on the swipe's own length: 0.1 s of
      // movement gives one swipe every 0.2 s, with 0.1 s between them.
      action.every = Number(a, "every", path, action.seconds + 0.1);
      if (action.every <= action.seconds) throw ScriptError{path + "/every", "expected more than seconds, so swipes do not overlap"};
      break;
    }
    case ActionKind::Type:
      action.text = Text(a, "text", path);
      if (action.text.empty()) throw ScriptError{path + "/text", "expected a text to type"};
      break;
    case ActionKind::Clock: {
      const std::string time = Text(a, "time", path);
      // Start values that fail the checks below.
      int h = -1, m = -1;
      char colon = 0;
      std::istringstream in(time);
      // The end-of-input test refuses anything after the minutes, such as "10:30x" or a trailing
      // space. Numbers are read as decimal, so "08:05" gives 8 and 5, and "8:05" is accepted as
      // well.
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

// ParseScript adds this to `t` to learn when an action ends, both for the default duration and to
// check a given one. Kinds that don't stretch over time count as 0.
double Action::Length() const {
  switch (kind) {
    case ActionKind::Drag: return seconds + hold;
    case ActionKind::Touch:
    case ActionKind::Pinch: return seconds;
    // The last swipe starts after count - 1 intervals and then takes its own time: 3 swipes of 0.1
    // s, one every 0.2 s, last 0.5 s.
    case ActionKind::Swipe: return every * (count - 1) + seconds;
    case ActionKind::Wheel: return count / 60.0;  // at the default frame time
    case ActionKind::Shake: return frames / 60.0;  // at the default frame time; only for the default duration
    default: return 0.0;
  }
}

int KeyCodeFor(const std::string& name) {
  if (name.size() == 1) {
    // Taken as unsigned, so bytes above 127 don't turn negative in the comparisons.
    const unsigned char c = static_cast<unsigned char>(name[0]);
    // SDL's letter key codes are the lower-case ASCII characters, so "T" and "t" name the same
    // key. No Shift is implied.
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    // Other printable characters are their own SDL key code. Space (32) is left out and has to be
    // written as "space".
    if (c > 32 && c < 127) return c;
    return 0;
  }
  static const std::map<std::string, int> named = {
      {"space", SDLK_SPACE}, {"return", SDLK_RETURN}, {"escape", SDLK_ESCAPE}, {"backspace", SDLK_BACKSPACE},
      {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},   {"up", SDLK_UP},         {"down", SDLK_DOWN},
      {"f1", SDLK_F1},       {"ctrl", SDLK_LCTRL}};
  // Names are matched exactly, so "Space" is unknown, and so is a character that takes several
  // bytes in UTF-8.
  auto it = named.find(name);
  return it == named.end() ? 0 : it->second;
}

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string& error) {
  // Scripts may carry // and /* */ comments, like the content files.
  json doc = json::parse(text, nullptr, false, true);
  // Exceptions are switched off in the parse call, so a syntax error shows up as a discarded
  // value.
  if (doc.is_discarded()) {
    error = fileName + ": not valid JSON";
    return std::nullopt;
  }
  try {
    if (!doc.is_object()) throw ScriptError{"", "expected an object with \"actions\""};
    Script script;
    // A description that is missing or not a string is passed over, since it has no effect on the
    // replay.
    if (auto it = doc.find("description"); it != doc.end() && it->is_string()) script.description = it->get<std::string>();
    auto actions = doc.find("actions");
    if (actions == doc.end() || !actions->is_array()) throw ScriptError{"/actions", "expected an array of actions"};
    for (size_t i = 0; i < actions->size(); ++i)
      script.actions.push_back(ParseAction((*actions)[i], "/actions/" + std::to_string(i)));
    // Stable, so actions with the same `t` keep their order in the file, and the runner keeps that
    // order within a frame. Sorting comes after parsing, so the index in an error path is the
    // position in the file.
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const Action& a, const Action& b) { return a.t < b.t; });
    double last = 0.0;
    // The latest end need not belong to the last action: a 10 s drag at t = 0 ends after a tap at
    // t = 5.
    for (const Action& a : script.actions) last = std::max(last, a.t + a.Length());
    // Without a duration the level runs for 3 s more, leaving it time to react to the last input;
    // an empty action list gives 3 s in all.
    script.duration = Number(doc, "duration", "", last + 3.0);
    // Applies to the default as well: actions that end at 598 s give 601 and are refused unless
    // the script sets a shorter duration that still covers them.
    if (script.duration <= 0 || script.duration > 600)
      throw ScriptError{"/duration", "expected 0 < duration <= 600 seconds"};
    if (script.duration < last) throw ScriptError{"/duration", "expected a duration that covers the last action"};
    return script;
  } catch (const ScriptError& e) {
    // Gives, for example, "file: /actions/2/t: expected a number", with "/" for a fault in the
    // document as a whole.
    error = fileName + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.message;
    return std::nullopt;
  }
}

// The file name is passed on as given, so read errors and parse errors both begin with the same
// path.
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
