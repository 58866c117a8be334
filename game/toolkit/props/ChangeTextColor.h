#pragma once
// Recolours the main screen's question label ("QuestionText") while its level lives: at start
// it remembers the label's colour, sets `color` and raises `events`; when destroyed it puts
// the remembered colour back. SetText copies the label's text into `question`;
// ChangOldColor takes the label's current colour as the one to restore.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ChangeTextColor : public engine::Component {
 public:
  static constexpr const char* kQuestionText = "QuestionText";

  engine::Color color = engine::Color::White();
  engine::Handle<engine::Text> question;
  engine::Event<> events;

  void SetText();
  void ChangOldColor();
  engine::Color OldColor() const { return _oldColor; }

  std::string TypeName() const override { return "ChangeTextColor"; }
  static void Register(engine::TypeBuilder<ChangeTextColor>& t);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Text> _found;
  engine::Color _oldColor = engine::Color::White();
  bool _reported = false;
};

}  // namespace game
