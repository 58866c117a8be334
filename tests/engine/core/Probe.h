/*
 * Lets a test check the order of lifecycle calls across several objects. Probes append to a
 * Journal that the test owns, and the test drains it between steps with Take. A Probe keeps only a
 * reference, so the Journal has to outlive the engine that destroys the Probe.
 */
#pragma once
// A component that records every lifecycle call into a shared journal as "name.Hook".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::testing {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  // Hands over the lines and leaves the journal empty, so the next call returns only what came
  // later.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Probe : public Component {
 public:
  explicit Probe(Journal& journal, std::string label = {}) : _journal(journal), _label(std::move(label)) {}

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override {
    Record("Update");
    // Runs after "Update" is recorded, so whatever the callback triggers appears later in the
    // journal.
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Record(focus ? "Focus(true)" : "Focus(false)"); }

  std::function<void(Probe&)> onUpdate;

 private:
  void Record(const char* hook) {
    // Without a label the object's name is read at the time of each call.
    _journal.Add((_label.empty() ? GetGameObject().Name() : _label) + "." + hook);
  }
  Journal& _journal;
  std::string _label;
};

}  // namespace engine::testing
