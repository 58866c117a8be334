#pragma once
// One condition row of the card detail panel: the task's description, its coloured
// "(count/target)" and a fill bar.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/tasks/RdmTask.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class CardSubTaskProgressUI : public engine::Component {
 public:
  engine::Handle<engine::Text> desText;
  engine::Handle<engine::Text> progressPercentText;
  engine::Handle<engine::Image> progressFill;

  CardSubTaskProgressUI& Init(const RdmTask& task);
  CardSubTaskProgressUI& UpdateInfo();
  const RdmTask& Task() const { return _rdmTask; }

  static void Register(engine::TypeBuilder<CardSubTaskProgressUI>& t);
  std::string TypeName() const override { return "CardSubTaskProgressUI"; }

 private:
  RdmTask _rdmTask;
};

}  // namespace reward
