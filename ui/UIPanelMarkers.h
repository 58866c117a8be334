#pragma once
// Marker components of panel layouts, kept for the layout tools; nothing reads them at run time.

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ui {

class UIPanelScriptNameSet : public engine::Component {
 public:
  std::string scriptName;
  static void Register(engine::TypeBuilder<UIPanelScriptNameSet>& t);
  std::string TypeName() const override { return "UIPanelScriptNameSet"; }
};

class UIPanelIgnoreComponent : public engine::Component {
 public:
  std::string TypeName() const override { return "UIPanelIgnoreComponent"; }
};

}  // namespace ui
