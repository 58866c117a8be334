/*
 * Makes the game shell known to the engine in one call. The UI text resolver goes in first, then
 * the language enum and the component types, each under the name that scene files use. The
 * resolver is set on every call, while the registrations run only the first time.
 */
#include "game/shell/ShellComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeRegistry.h"
#include "game/shell/CorrectManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/LevelSet.h"
#include "game/shell/PinTips.h"
#include "game/shell/TitelManager.h"
#include "game/shell/UiText.h"
#include "game/shell/WrongClick.h"

namespace game {

void RegisterShellComponents() {
  // Every start-up path (game, content check, scene tests) comes through here.
  InstallUiTextResolver();
  // LevelManager stands for the whole set: it is registered only below this line, so finding it
  // means an earlier call has already got this far. Registering it elsewhere would make this
  // function skip the rest.
  if (engine::TypeRegistry::Instance().Find(typeid(LevelManager))) return;
  // Each name is paired with its value by hand, so a new MyLanguage value needs its own entry here
  // to be known by name.
  engine::RegisterEnum<MyLanguage>(
      "MyLanguage", {{"Default", MyLanguage::Default},
                     {"ChineseSimplified", MyLanguage::ChineseSimplified},
                     {"English", MyLanguage::English},
                     {"Spanish", MyLanguage::Spanish},
                     {"French", MyLanguage::French},
                     {"Japanese", MyLanguage::Japanese},
                     {"German", MyLanguage::German},
                     {"Russian", MyLanguage::Russian},
                     {"Portuguese", MyLanguage::Portuguese},
                     {"Indonesian", MyLanguage::Indonesian},
                     {"Hindi", MyLanguage::Hindi},
                     {"Vietnamese", MyLanguage::Vietnamese},
                     {"Turkish", MyLanguage::Turkish},
                     {"Arabic", MyLanguage::Arabic},
                     {"Polish", MyLanguage::Polish},
                     {"Thai", MyLanguage::Thai},
                     {"Dutch", MyLanguage::Dutch},
                     {"ChineseTraditional", MyLanguage::ChineseTraditional},
                     {"Korean", MyLanguage::Korean},
                     {"Ukrainian", MyLanguage::Ukrainian},
                     {"Romanian", MyLanguage::Romanian}});
  engine::RegisterType<LevelManager>("LevelManager");
  engine::RegisterType<CorrectManager>("CorrectManager");
  engine::RegisterType<LevelSet>("LevelSet");
  engine::RegisterType<PinTips>("PinTips");
  engine::RegisterType<WrongClick>("WrongClick");
  engine::RegisterType<LanguageManager>("LanguageManager");
  engine::RegisterType<TitelManager>("TitelManager");
}

}  // namespace game
