#pragma once
// A microphone puzzle without a level script of its own: every frame MicInput::MicLoudness is
// above `threshold` counts one loud frame (they need not follow each other); after `frames` of
// them the answer is confirmed once: success haptic, `goList` flipped, `events` raised. The
// level needs a MicInput somewhere (it creates one at start when there is none).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/scene/Event.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LoudnessCheck : public engine::Component {
 public:
  float threshold = 0.1f;  // MicLoudness, 0..1 (squared amplitude)
  int frames = 30;         // loud frames still needed
  std::vector<engine::Handle<engine::GameObject>> goList;
  engine::Event<> events;
  bool isCorrect = false;

  std::string TypeName() const override { return "LoudnessCheck"; }
  static void Register(engine::TypeBuilder<LoudnessCheck>& t);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
