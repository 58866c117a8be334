#pragma once
// Picks the language column once at creation (a forced scene setting or the device language)
// and loads every level's texts from "Xml/XmlData" into StringClass::stringDict, which the
// main game controller reads when a level starts.
//
// A malformed or missing table leaves stringDict empty and LoadError() set: the controller
// shows that error instead of starting a level with empty texts.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/shell/SystemLanguage.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

enum class MyLanguage {
  Default = 0,
  ChineseSimplified = 1,
  English = 2,
  Spanish = 3,
  French = 4,
  Japanese = 5,
  German = 6,
  Russian = 7,
  Portuguese = 8,
  Indonesian = 9,
  Hindi = 10,
  Vietnamese = 11,
  Turkish = 12,
  Arabic = 13,
  Polish = 14,
  Thai = 15,
  Dutch = 16,
  ChineseTraditional = 17,
  Korean = 18,
  Ukrainian = 19,
  Romanian = 20,
};

class LanguageManager : public engine::Component {
 public:
  struct StringClass {
    static inline std::map<int, std::map<std::string, std::string>> stringDict;
  };

  static engine::Handle<LanguageManager> instance;
  MyLanguage myLanguage = MyLanguage::Default;
  SystemLanguage language = SystemLanguage::English;

  // (Re)builds stringDict from "Xml/XmlData" in the column of `language`.
  void LoadStringXml();
  // Whether the device locale's language code is "hi" (logs the code).
  static bool IsHindiOnAndroid();

  // The language in use for a scene setting: a forced one, or the device's (Hindi has no
  // language value of its own and reads as Unknown).
  static SystemLanguage ChooseLanguage(MyLanguage forced, SystemLanguage device);
  // The attribute column of a language; Unknown asks the locale whether it is Hindi.
  static std::string ColumnFor(SystemLanguage language);

  // The error of the last load, empty when it succeeded.
  static const std::string& LoadError();
  // The text of one entry of one level; empty when the level or the entry has none.
  static std::string GetText(int levelId, std::string_view entry);

  static void Register(engine::TypeBuilder<LanguageManager>& t);
  std::string TypeName() const override { return "LanguageManager"; }

 private:
  void Awake() override;
};

}  // namespace game
