#pragma once
// Loads the single-language title table "Xml/XmlTitelData" into TitelStringClass::stringDict.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TitelManager : public engine::Component {
 public:
  struct TitelStringClass {
    static inline std::map<int, std::string> stringDict;
  };

  static engine::Handle<TitelManager> instance;

  void LoadStringXml();
  // The error of the last load, empty when it succeeded.
  static const std::string& LoadError();

  static void Register(engine::TypeBuilder<TitelManager>& t);
  std::string TypeName() const override { return "TitelManager"; }

 private:
  void Awake() override;
};

}  // namespace game
