/*
 * Turns a script of timed actions into engine input, plays it frame by frame against one level and
 * ends with an exit code. RunReplay loads the script, fixes the device clock and has OpenLevelHost
 * build a scene around the level; a Timeline then breaks the actions into steps, each tied to a
 * frame. The order matters: the level must exist before the Timeline, which maps script points
 * through the level's transform, and the steps must be sorted before the first one is fed. In each
 * frame the due steps go in first, then the engine steps, then the level is asked whether it was
 * solved.
 */
#include "app/game/replay/ReplayRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/game/replay/ReplayScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/DeviceSensors.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Display.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/TagIDs.h"
#include "game/toolkit/DeviceClock.h"
#include "game/toolkit/ToolkitComponents.h"
#include "ui/PanelComponents.h"

namespace game::replay {

namespace {

namespace fs = std::filesystem;

// The host scene's canvas is built with this size and Timeline::Window scales by it, so both must
// use the same numbers or scripted touches land beside their targets.
constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;
// The clock every replay starts with, so that clock puzzles replay the same on any day.
constexpr LocalTime kReplayClock{10, 10};

// The level itself is read from the level folder when it is created, so a replay compiles only
// the level it plays.
std::string HostSceneText() {
  using nlohmann::json;
  const json fill = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
  // Object names here are also lookup paths: the LevelManager field refers to "Canvas/LevelParent"
  // and OpenLevelHost finds "Canvas/Question". Renaming an object means changing its path too.
  json scene = {
      {"objects",
       {{{"name", "Canvas"},
         {"rect", {{"sizeDelta", {kCanvasWidth, kCanvasHeight}}}},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Background"},
            {"rect", fill},
            {"components", {{{"type", "Image"}, {"fields", {{"sprite", "sprites/game/background_room.svg"}, {"raycastTarget", false}}}}}}},
           // The same container as the game scene's: the band between the top bar and the
           // hint buttons, so that a level sits where it sits in play.
           {{"name", "LevelParent"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"anchoredPosition", {0, 55}}, {"sizeDelta", {0, -970}}}}},
           {{"name", "Question"},
            {"rect", {{"anchoredPosition", {0, 630}}, {"sizeDelta", {980, 160}}}},
            {"components",
             {{{"type", "Text"},
               {"fields",
                {{"text", ""}, {"fontSize", 56}, {"alignment", "MiddleCenter"}, {"color", "#5A3A2E"},
                 {"raycastTarget", false}}}}}}}}}},
        {{"name", "Game"},
         {"components",
          {{{"type", "LevelManager"}, {"fields", {{"levelFolder", "prefabs/levels"}, {"levelParent", "Canvas/LevelParent"}}}},
           {{"type", "LanguageManager"}},
           {{"type", "VibratorManager"}}}}}}}};
  return scene.dump(1);
}

// One low-level step of the script, due at a frame.
struct Due {
  long long frame = 0;
  int order = 0;  // keeps the script's order within a frame
  std::function<void(engine::Engine&)> apply;
};

// Usage is Add for each action, Sort once, then Feed with rising frame numbers. Script points are
// turned into window pixels during Add, not when a step is fed, so the positions stay those of the
// level as it stood when the timeline was built.
class Timeline {
 public:
  // `level` is the live level's root: script points are in its space.
  Timeline(double dt, engine::Vector2 windowSize, const engine::Transform& level)
      : _dt(dt), _window(windowSize), _level(level) {}

  void Add(const Action& a) {
    // An action becomes one or more steps counted from this frame. With dt = 1/60, t = 0.5 gives
    // frame 30.
    const long long f = FrameOf(a.t);
    const int finger = a.finger;
    switch (a.kind) {
      case ActionKind::Down:
        Pointer(f, engine::InputEvent::PointerDown(finger, Window(a.at)));
        break;
      case ActionKind::Move:
        Pointer(f, engine::InputEvent::PointerMove(finger, Window(a.at)));
        break;
      case ActionKind::Up:
        Pointer(f, engine::InputEvent::PointerUp(finger, Window(a.at)));
        break;
      case ActionKind::Tap:
        // Down and up go into separate frames, so that an engine step runs while the finger is
        // still down.
        Pointer(f, engine::InputEvent::PointerDown(finger, Window(a.at)));
        Pointer(f + 1, engine::InputEvent::PointerUp(finger, Window(a.at)));
        break;
      case ActionKind::Drag: {
        // At least one move, since the count divides the progress below. The default 0.3 s at 1/60
        // s a frame makes 18 moves.
        const long long moves = std::max<long long>(1, std::llround(a.seconds / _dt));
        Pointer(f, engine::InputEvent::PointerDown(finger, Window(a.from)));
        for (long long k = 1; k <= moves; ++k) {
          // Runs from 1/moves to exactly 1, so the last move brings the finger to `to`; the start
          // point was already sent with the down event.
          const float s = static_cast<float>(k) / static_cast<float>(moves);
          const engine::Vector2 p{a.from.x + (a.to.x - a.from.x) * s, a.from.y + (a.to.y - a.from.y) * s};
          Pointer(f + k, engine::InputEvent::PointerMove(finger, Window(p)));
        }
        // The lift comes at least one frame after the last move even with no hold. With 18 moves,
        // hold = 0 lifts at f + 19 and hold = 0.5 at f + 48.
        const long long up = f + moves + std::max<long long>(1, std::llround(a.hold / _dt));
        Pointer(up, engine::InputEvent::PointerUp(finger, Window(a.to)));
        break;
      }
      case ActionKind::KeyDown:
        Pointer(f, engine::InputEvent::KeyDown(a.keyCode));
        break;
      case ActionKind::KeyUp:
        Pointer(f, engine::InputEvent::KeyUp(a.keyCode));
        break;
      case ActionKind::Key:
        Pointer(f, engine::InputEvent::KeyDown(a.keyCode));
        Pointer(f + 1, engine::InputEvent::KeyUp(a.keyCode));
        break;
      case ActionKind::Type:
        Pointer(f, engine::InputEvent::TextInput(a.text));
        break;
      case ActionKind::Pose: {
        using P = engine::DeviceSensors::Pose;
        // A name that matches none of the branches leaves the pose at Device; ParseAction has
        // already refused names outside its own list.
        P pose = P::Device;
        if (a.pose == "FaceUp") pose = P::FaceUp;
        else if (a.pose == "Upright") pose = P::Upright;
        else if (a.pose == "UpsideDown") pose = P::UpsideDown;
        else if (a.pose == "LeftEdgeDown") pose = P::LeftEdgeDown;
        else if (a.pose == "RightEdgeDown") pose = P::RightEdgeDown;
        Apply(f, [pose](engine::Engine& e) { engine::DeviceSensors::Of(e).SetPose(pose); });
        break;
      }
      case ActionKind::Shake:
        Apply(f, [on = a.on, g = a.strength](engine::Engine& e) { engine::DeviceSensors::Of(e).SetShaking(on, g); });
        // The shake is switched on before step f and off before step f + frames, so it covers
        // exactly `frames` engine steps. With frames = 0 nothing is scheduled here and it lasts
        // until a later action switches it off.
        if (a.frames > 0)
          Apply(f + a.frames, [](engine::Engine& e) { engine::DeviceSensors::Of(e).SetShaking(false); });
        break;
      case ActionKind::Touch: {
        const long long up = f + std::max<long long>(1, std::llround(a.seconds / _dt));
        for (size_t i = 0; i < a.points.size(); ++i) {
          // Fingers are numbered upwards from `finger`: three points with finger = 2 use 2, 3 and
          // 4. The parser limits the sum so that the ids stay within 0..9.
          const int id = finger + static_cast<int>(i);
          Pointer(f, engine::InputEvent::PointerDown(id, Window(a.points[i])));
          Pointer(up, engine::InputEvent::PointerUp(id, Window(a.points[i])));
        }
        break;
      }
      case ActionKind::Pinch: {
        // Two fingers on a horizontal line through `at`, moved apart (or together) each frame.
        const long long moves = std::max<long long>(1, std::llround(a.seconds / _dt));
        // Linear in k. A spread from 100 to 400 over 30 moves grows by 10 each frame and stands at
        // 250 when k = 15.
        auto spreadAt = [&](long long k) {
          return a.spreadFrom + (a.spreadTo - a.spreadFrom) * static_cast<float>(k) / static_cast<float>(moves);
        };
        // Each finger takes half the spread, so the midpoint stays on `at` for the whole gesture;
        // a spread of 100 puts them 50 to either side.
        auto left = [&](float spread) { return engine::Vector2{a.at.x - spread * 0.5f, a.at.y}; };
        auto right = [&](float spread) { return engine::Vector2{a.at.x + spread * 0.5f, a.at.y}; };
        Pointer(f, engine::InputEvent::PointerDown(finger, Window(left(a.spreadFrom))));
        Pointer(f, engine::InputEvent::PointerDown(finger + 1, Window(right(a.spreadFrom))));
        for (long long k = 1; k <= moves; ++k) {
          Pointer(f + k, engine::InputEvent::PointerMove(finger, Window(left(spreadAt(k)))));
          Pointer(f + k, engine::InputEvent::PointerMove(finger + 1, Window(right(spreadAt(k)))));
        }
        // Both fingers lift in the frame after the last move, so the final spread gets an engine
        // step of its own before the gesture ends.
        Pointer(f + moves + 1, engine::InputEvent::PointerUp(finger, Window(left(a.spreadTo))));
        Pointer(f + moves + 1, engine::InputEvent::PointerUp(finger + 1, Window(right(a.spreadTo))));
        break;
      }
      case ActionKind::Wheel:
        // The desktop pinch: the wheel turns where the mouse pointer is.
        Pointer(f, engine::InputEvent::PointerMove(engine::InputEvent::kMouseFinger, Window(a.at)));
        // The notches start one frame after the pointer move and take one frame each: count = 3
        // turns the wheel at f + 1, f + 2 and f + 3.
        for (int n = 0; n < a.count; ++n)
          Pointer(f + 1 + n, engine::InputEvent::Wheel({0.0f, a.up ? 1.0f : -1.0f}));
        break;
      case ActionKind::Swipe: {
        const long long moves = std::max<long long>(1, std::llround(a.seconds / _dt));
        for (int n = 0; n < a.count; ++n) {
          // Each start is rounded from its own time instead of adding up a rounded interval, so
          // errors don't accumulate. With every = 0.11 and dt = 1/60 from t = 0 the starts are
          // frames 0, 7, 13 and 20; steps of a rounded 7 would drift to 21.
          const long long start = FrameOf(a.t + a.every * n);
          Pointer(start, engine::InputEvent::PointerDown(finger, Window(a.from)));
          for (long long k = 1; k <= moves; ++k) {
            const float s = static_cast<float>(k) / static_cast<float>(moves);
            const engine::Vector2 p{a.from.x + (a.to.x - a.from.x) * s, a.from.y + (a.to.y - a.from.y) * s};
            Pointer(start + k, engine::InputEvent::PointerMove(finger, Window(p)));
          }
          // Lifted in the frame after the last move, still at speed.
          Pointer(start + moves + 1, engine::InputEvent::PointerUp(finger, Window(a.to)));
        }
        break;
      }
      case ActionKind::Charger:
        Apply(f, [on = a.on](engine::Engine& e) { engine::DeviceSensors::Of(e).SetChargerPlugged(on); });
        break;
      case ActionKind::Loud:
        // The level reads the largest squared sample: a tone of amplitude sqrt(level).
        Apply(f, [on = a.on, amp = std::sqrt(a.level)](engine::Engine& e) {
          // The default level of 0.36 gives an amplitude of 0.6, whose square is 0.36 again.
          engine::DeviceSensors::Of(e).SetLoudMicrophone(on, amp);
        });
        break;
      case ActionKind::Clock:
        // The clock is process-wide and not part of the engine, hence the unused parameter;
        // RestoreGlobals undoes this when the replay ends.
        Apply(f, [h = a.hour, m = a.minute](engine::Engine&) { DeviceClock::SetFixed({h, m}); });
        break;
    }
  }

  // Needed because one action's steps can reach past the start of the next: a drag from frame 0
  // adds its lift at frame 19 before a tap at frame 5 adds anything. Feed stops at the first step
  // that is not yet due, so an unsorted list would hold back later entries.
  void Sort() {
    std::stable_sort(_due.begin(), _due.end(), [](const Due& a, const Due& b) {
      return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
  }

  // Hands every step due at or before `frame` to the engine (input is read in the next Step).
  void Feed(engine::Engine& engine, long long frame) {
    while (_next < _due.size() && _due[_next].frame <= frame) _due[_next++].apply(engine);
  }

  // Rounds to the nearest frame instead of cutting off, so a quotient that falls just short of a
  // whole number still gives the intended frame. RunReplay uses it for the total length too.
  long long FrameOf(double seconds) const { return std::llround(seconds / _dt); }

 private:
  // Level point to window pixels (y down): through the level root onto the canvas (whose world
  // origin is its centre, one unit per reference pixel), then the letterboxed fit the canvas is
  // drawn with.
  engine::Vector2 Window(engine::Vector2 levelPoint) const {
    // Going through the transform takes in the level root's own offset and scale, so scripts need
    // not know where the container sits on the canvas.
    const engine::Vector2 canvas = _level.TransformPoint(levelPoint);
    // The smaller ratio makes the whole canvas fit. In a 1080 x 2400 window it is min(1, 1.25) =
    // 1, and canvas point (100, 200) becomes pixel (640, 1000): right of the centre and, with y
    // flipped, above it.
    const float scale = std::min(_window.x / kCanvasWidth, _window.y / kCanvasHeight);
    return {_window.x * 0.5f + canvas.x * scale, _window.y * 0.5f - canvas.y * scale};
  }
  // Carries key, text and wheel events as well as pointer ones; the event is stored in the step
  // and pushed when its frame is fed.
  void Pointer(long long frame, engine::InputEvent event) {
    Apply(frame, [event = std::move(event)](engine::Engine& e) { e.PushInput(event); });
  }
  // Numbers the steps as they are added, which gives Sort its tie-break for steps that share a
  // frame.
  void Apply(long long frame, std::function<void(engine::Engine&)> fn) {
    _due.push_back({frame, _order++, std::move(fn)});
  }

  double _dt;
  engine::Vector2 _window;
  // Borrowed, and read only while actions are being added, so the level has to stay alive until
  // the last Add.
  const engine::Transform& _level;
  std::vector<Due> _due;
  // Index of the first step not yet handed over. It only moves forward, so a step is applied once.
  size_t _next = 0;
  int _order = 0;
};

// Looks up the live level on each call instead of keeping a pointer to it, and counts having no
// live level as not solved. One CorrectManager in the required state is enough.
bool LevelReportedSuccess(const LevelManager& manager) {
  const engine::Transform* live = manager.curLevelTrans();
  if (!live) return false;
  for (const CorrectManager* c : live->GetGameObject().GetComponentsInChildren<CorrectManager>(true)) {
    if (c->isCorrect && !c->flag) return true;
  }
  return false;
}

// Puts the process-wide state a replay changed back as it was.
struct RestoreGlobals {
  ~RestoreGlobals() {
    DeviceClock::Reset();
  }
};

}  // namespace

// The level prefabs in play order: content/prefabs/levels/*.json sorted by file name.
std::vector<std::string> LevelPrefabNames(const fs::path& contentRoot) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception, which OpenLevelHost then reports as a missing level.
  for (const auto& entry : fs::directory_iterator(contentRoot / "prefabs" / "levels", ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  }
  // Directory iteration has no fixed order. The comparison is by character, so "level10" comes
  // before "level2"; numbers in file names need leading zeros to sort by value.
  std::sort(names.begin(), names.end());
  return names;
}

bool OpenLevelHost(engine::Engine& engine, int level, engine::ContentErrors& errors) {
  // The component types have to be registered before the host scene is compiled, since its text
  // refers to them by name.
  ui::RegisterPanelComponents();
  RegisterShellComponents();
  RegisterToolkitComponents();
  engine::ContentLibrary& content = engine::ContentLibrary::Of(engine);
  const std::vector<std::string> levels = LevelPrefabNames(content.Root());
  // Levels count from 1; this check also makes the `level - 1` indexing safe here and in
  // RunReplay.
  if (level < 1 || level > static_cast<int>(levels.size())) {
    errors.push_back({(content.Root() / "prefabs" / "levels").generic_string(), "",
                      "there is no level " + std::to_string(level) + " (the folder holds " +
                          std::to_string(levels.size()) + " levels)"});
    return false;
  }
  // Written before the host scene is instantiated, so that components reading the saved level as
  // they start find this one. It overwrites the value in the shared store.
  engine::Prefs::Shared().SetInt(TagIDs::savedLevelNum, level);
  std::unique_ptr<engine::Prefab> host =
      content.CompileText(HostSceneText(), "level host scene", engine::FileKind::Scene, errors);
  if (!host) return false;
  engine::InstantiateRoots(*host, engine.ActiveScene());
  // Can only be looked up now: the manager is an object of the host scene instantiated just above.
  LevelManager* manager = LevelManager::instance.Get();
  if (!manager) {
    errors.push_back({"level host scene", "", "no LevelManager"});
    return false;
  }
  manager->InstantiateNewLevel(level);
  // A level file that does not load is skipped in play; here it is an error instead.
  if (!manager->curLevelTrans() || LevelManager::curLevelNum != level) {
    errors.push_back({content.PathOf("prefabs/levels/" + levels[size_t(level - 1)]).generic_string(), "",
                      "the level could not be created (see the log)"});
    return false;
  }
  // The question line is optional: if the object or its Text is absent, the level still opens.
  if (engine::GameObject* question = engine.FindByPath("Canvas/Question")) {
    if (auto* text = question->GetComponent<engine::Text>())
      text->text = LanguageManager::GetText(level, "Question");
  }
  return true;
}

int RunReplay(engine::Engine& engine, const ReplayOptions& options) {
  std::string error;
  // Loaded before anything global is touched, so a bad script returns without having changed the
  // clock, the store or the scene.
  std::optional<Script> script = LoadScript(options.scriptFile, error);
  if (!script) {
    engine::Log::Error("Replay: " + error);
    return kExitError;
  }

  // Created before the clock is fixed, so that there is no way out of the function that leaves it
  // fixed. The clock in turn is set before the level opens, so the level's start-up code already
  // reads the replay time.
  RestoreGlobals restore;
  DeviceClock::SetFixed(kReplayClock);

  engine::ContentErrors errors;
  if (!OpenLevelHost(engine, options.level, errors)) {
    for (const engine::ContentError& e : errors) engine::Log::Error("Replay: " + e.ToString());
    return kExitError;
  }
  LevelManager* manager = LevelManager::instance.Get();
  const std::vector<std::string> levels = LevelPrefabNames(engine::ContentLibrary::Of(engine).Root());
  engine::Log::Info("Replay: level " + std::to_string(options.level) + " (" + levels[options.level - 1] + ") with " +
                    options.scriptFile);

  Timeline timeline(options.dt, engine::Display::Of(engine).Size(), *manager->curLevelTrans());
  for (const Action& a : script->actions) timeline.Add(a);
  timeline.Sort();

  // The script's duration sets the number of steps: 3.3 s at 1/60 s a frame makes 198, numbered 0
  // to 197.
  const long long frames = timeline.FrameOf(script->duration);
  std::optional<double> solvedAt;
  for (long long frame = 0; frame < frames; ++frame) {
    timeline.Feed(engine, frame);
    engine.Step(options.dt);
    // Only the first success is recorded. The loop still runs to the end of the script, so later
    // actions are played on a solved level too.
    if (!solvedAt && LevelReportedSuccess(*manager)) {
      // The step for `frame` has already run, so frame + 1 steps have passed: success seen at
      // frame 59 is reported as 1 s.
      solvedAt = static_cast<double>(frame + 1) * options.dt;
      engine::Log::Info("Replay: level " + std::to_string(options.level) + " solved after " +
                        std::to_string(*solvedAt) + " s");
    }
  }
  if (!solvedAt) engine::Log::Info("Replay: level " + std::to_string(options.level) + " not solved");
  // An unsolved level is a failure only when the caller asked for a solution; otherwise playing to
  // the end counts as success.
  if (options.expectSolved && !solvedAt) return kExitNotSolved;
  return kExitSolved;
}

}  // namespace game::replay
