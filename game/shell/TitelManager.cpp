/*
 * Fills the shared title map from its XML table when the component awakes or LoadStringXml is
 * called by name. The map and the last error are static, so all instances share them.
 */
#include "game/shell/TitelManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/TextTable.h"

namespace game {

engine::Handle<TitelManager> TitelManager::instance;

namespace {

constexpr const char* kTable = "Xml/XmlTitelData";

std::string& Error() {
  static std::string error;
  return error;
}

}  // namespace

void TitelManager::Register(engine::TypeBuilder<TitelManager>& t) {
  t.Method("LoadStringXml", &TitelManager::LoadStringXml);
}

void TitelManager::Awake() {
  // A further component does not replace a living instance, but it still reloads the shared table
  // below.
  if (!instance.Get()) instance = engine::Handle<TitelManager>(this);
  LoadStringXml();
}

void TitelManager::LoadStringXml() {
  // Cleared before reading, so a failed reload leaves no titles rather than the old ones.
  TitelStringClass::stringDict.clear();
  Error().clear();
  std::string xml;
  if (!ReadTextResource(kTable, xml, Error())) {
    engine::Log::Error(Error());
    return;
  }
  TitlesResult parsed = ParseTitles(xml, TextResourceFile(kTable).string());
  if (!parsed.error.empty()) {
    Error() = std::move(parsed.error);
    engine::Log::Error(Error());
    return;
  }
  TitelStringClass::stringDict = std::move(parsed.titles);
}

const std::string& TitelManager::LoadError() { return Error(); }

}  // namespace game
