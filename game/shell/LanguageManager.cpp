/*
 * Turns a scene setting or the device locale into a language, the language into a column name, and
 * that column of the text table into the shared stringDict. Awake() runs the whole chain;
 * LoadStringXml() repeats only the part after `language` is chosen, so a later change of
 * myLanguage alone does not alter the texts. The dictionary and the load error are static, shared
 * by all managers, and describe the latest load.
 */
#include "game/shell/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/TextTable.h"
#include "game/shell/UiText.h"

namespace game {

engine::Handle<LanguageManager> LanguageManager::instance;

namespace {

constexpr const char* kTable = "Xml/XmlData";

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::string& Error() {
  static std::string error;
  return error;
}

}  // namespace

void LanguageManager::Register(engine::TypeBuilder<LanguageManager>& t) {
  t.Field("myLanguage", &LanguageManager::myLanguage);
  t.Method("LoadStringXml", &LanguageManager::LoadStringXml);
}

void LanguageManager::Awake() {
  // The first live manager keeps `instance`; a later one still runs the rest of Awake() and
  // reloads the shared texts.
  if (!instance.Get()) instance = engine::Handle<LanguageManager>(this);
  const bool forced = myLanguage != MyLanguage::Default;
  // With a forced setting the locale is not read here; the Unknown passed instead is ignored,
  // because ChooseLanguage returns `device` only for Default or an unlisted value.
  language = ChooseLanguage(myLanguage, forced ? SystemLanguage::Unknown : LanguageFromLocale(DeviceLocale()));
  engine::Log::Info("************** current language : " + std::string(SystemLanguageName(language)) +
                    " ***************");
  LoadStringXml();
}

SystemLanguage LanguageManager::ChooseLanguage(MyLanguage forced, SystemLanguage device) {
  switch (forced) {
    case MyLanguage::Default: return device;
    case MyLanguage::ChineseSimplified: return SystemLanguage::ChineseSimplified;
    case MyLanguage::English: return SystemLanguage::English;
    case MyLanguage::Spanish: return SystemLanguage::Spanish;
    case MyLanguage::French: return SystemLanguage::French;
    case MyLanguage::Japanese: return SystemLanguage::Japanese;
    case MyLanguage::German: return SystemLanguage::German;
    case MyLanguage::Russian: return SystemLanguage::Russian;
    case MyLanguage::Portuguese: return SystemLanguage::Portuguese;
    case MyLanguage::Indonesian: return SystemLanguage::Indonesian;
    case MyLanguage::Hindi: return SystemLanguage::Unknown;
    case MyLanguage::Vietnamese: return SystemLanguage::Vietnamese;
    case MyLanguage::Turkish: return SystemLanguage::Turkish;
    case MyLanguage::Arabic: return SystemLanguage::Arabic;
    case MyLanguage::Polish: return SystemLanguage::Polish;
    case MyLanguage::Thai: return SystemLanguage::Thai;
    case MyLanguage::Dutch: return SystemLanguage::Dutch;
    case MyLanguage::ChineseTraditional: return SystemLanguage::ChineseTraditional;
    case MyLanguage::Korean: return SystemLanguage::Korean;
    case MyLanguage::Ukrainian: return SystemLanguage::Ukrainian;
    case MyLanguage::Romanian: return SystemLanguage::Romanian;
  }
  // Reached only by a number outside the enum, which is then treated like Default.
  return device;
}

std::string LanguageManager::ColumnFor(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Arabic: return "artext";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return "ctext";
    case SystemLanguage::ChineseTraditional: return "cntrtext";
    case SystemLanguage::Dutch: return "dutext";
    case SystemLanguage::French: return "ftext";
    case SystemLanguage::German: return "gtext";
    case SystemLanguage::Indonesian: return "idtext";
    case SystemLanguage::Japanese: return "jtext";
    case SystemLanguage::Korean: return "kotext";
    case SystemLanguage::Polish: return "potext";
    case SystemLanguage::Portuguese: return "ptext";
    case SystemLanguage::Romanian: return "rotext";
    case SystemLanguage::Russian: return "rtext";
    case SystemLanguage::Spanish: return "estext";
    case SystemLanguage::Thai: return "thtext";
    case SystemLanguage::Turkish: return "trtext";
    case SystemLanguage::Ukrainian: return "uktext";
    case SystemLanguage::Vietnamese: return "vntext";
    // Unknown does not say which language was meant, so the locale code decides: "hi" reads
    // hitext, any other code reads etext.
    case SystemLanguage::Unknown: return IsHindiOnAndroid() ? "hitext" : "etext";
    // English ends here, together with every language that has no column of its own.
    default: return "etext";
  }
}

bool LanguageManager::IsHindiOnAndroid() {
  const std::string code = LocaleLanguageCode(DeviceLocale());
  engine::Log::Info("========" + code);
  return code == "hi";
}

void LanguageManager::LoadStringXml() {
  const std::string column = ColumnFor(language);
  LoadUiTexts(column);
  // Emptied before the table is read, so a failed reload cannot leave texts of the previous
  // language behind.
  StringClass::stringDict.clear();
  Error().clear();
  std::string xml;
  if (!ReadTextResource(kTable, xml, Error())) {
    engine::Log::Error(Error());
    return;
  }
  LevelTextsResult parsed = ParseLevelTexts(xml, TextResourceFile(kTable).string(), column);
  if (!parsed.error.empty()) {
    Error() = std::move(parsed.error);
    engine::Log::Error(Error());
    return;
  }
  // Reached only when parsing reported no error; a partly parsed table is dropped.
  StringClass::stringDict = std::move(parsed.texts);
}

const std::string& LanguageManager::LoadError() { return Error(); }

// Uses find() instead of operator[], so asking for a missing level or entry adds nothing to
// stringDict. The text is returned as a copy and stays valid after a reload.
std::string LanguageManager::GetText(int levelId, std::string_view entry) {
  auto level = StringClass::stringDict.find(levelId);
  if (level == StringClass::stringDict.end()) return {};
  auto it = level->second.find(std::string(entry));
  return it == level->second.end() ? std::string() : it->second;
}

}  // namespace game
