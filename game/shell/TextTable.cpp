/*
 * Reads the XML text tables from the content folder and turns them into maps. ReadTextResource
 * fetches the raw text, and one of the three Parse functions checks and converts it. Each parser
 * starts with LoadRoot, walks the children of the root in document order and stops at the first
 * error. Entries are gathered in a local map that is moved into the result only at the end, so a
 * refused table hands back no partial data. The content folder override is the only state shared
 * between calls.
 */
#include "game/shell/TextTable.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/scene/ContentLibrary.h"

namespace game {

namespace {

// An empty path means that no override is set; TextResourceFile then uses the content library's
// default root.
std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

// Builds "FILE: /Messages/Level[2] (line 7): " prefixes from node offsets in the source text.
class Where {
 public:
  // Keeps views, not copies: the XML text and the file name must outlive this object. The parsers
  // meet this by using it only while their own arguments are alive.
  Where(std::string_view xml, std::string_view file) : _xml(xml), _file(file) {}

  int LineOf(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const size_t end = std::min(_xml.size(), size_t(offset));
    return 1 + int(std::count(_xml.begin(), _xml.begin() + long(end), '\n'));
  }

  std::string At(const std::string& path, const pugi::xml_node& node, std::string_view message) const {
    std::string out(_file);
    out += ": " + path;
    if (int line = LineOf(node.offset_debug()); line > 0) out += " (line " + std::to_string(line) + ")";
    out += ": ";
    out += message;
    return out;
  }

  std::string File(std::string_view message) const { return std::string(_file) + ": " + std::string(message); }

 private:
  std::string_view _xml;
  std::string_view _file;
};

// The index is the caller's running count of element siblings from 1, whatever their names:
// children A and B become A[1] and B[2]. This differs from XPath, where the count is per name.
std::string ChildPath(const std::string& parent, const pugi::xml_node& child, int index) {
  return parent + "/" + child.name() + "[" + std::to_string(index) + "]";
}

std::string Describe(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata: {
      std::string text = node.value();
      if (text.size() > 24) text = text.substr(0, 24) + "...";
      return "text \"" + text + "\"";
    }
    case pugi::node_pi:
      return "a processing instruction";
    case pugi::node_doctype:
      return "a doctype";
    default:
      return "a non-element node";
  }
}

// Accepts a whole decimal integer with optional outer spaces and a leading plus, so " +7 " gives
// 7. Both are stripped by hand because std::from_chars accepts neither.
bool ParseId(const char* text, int& id) {
  std::string_view s(text);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
  // The end check refuses trailing characters, as in "7a"; the error code covers text without a
  // number and values too large for an int.
  return ec == std::errc() && end == s.data() + s.size();
}

// Loads the document and checks the root; returns false with `error` set.
bool LoadRoot(pugi::xml_document& doc, std::string_view xml, const Where& where, pugi::xml_node& root,
              std::string& error) {
  // The default parse options drop comments and whitespace-only text, so indentation and notes
  // between elements do not trip the element-only checks. The source buffer is left unmodified,
  // which keeps its offsets usable for line numbers.
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    error = where.File("line " + std::to_string(where.LineOf(parsed.offset)) + ": not well-formed XML (" +
                       parsed.description() + ")");
    return false;
  }
  root = doc.document_element();
  if (std::string_view(root.name()) != "Messages") {
    error = where.File(std::string("expected the root element \"Messages\", found \"") + root.name() + "\"");
    return false;
  }
  return true;
}

// The id of an element under "Messages", or an error naming it.
bool ReadId(const pugi::xml_node& node, const std::string& path, const Where& where, int& id, std::string& error) {
  pugi::xml_attribute attr = node.attribute("id");
  if (!attr) {
    error = where.At(path, node, "expected an attribute \"id\" holding a decimal integer");
    return false;
  }
  if (!ParseId(attr.value(), id)) {
    error = where.At(path, node, std::string("attribute \"id\": expected a decimal integer, got \"") + attr.value() +
                                     "\"");
    return false;
  }
  return true;
}

}  // namespace

LevelTextsResult ParseLevelTexts(std::string_view xml, std::string_view file, std::string_view column) {
  LevelTextsResult result;
  const Where where(xml, file);
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!LoadRoot(doc, xml, where, root, result.error)) return result;

  const std::string columnName(column);
  LevelTexts texts;
  int levelIndex = 0;
  for (pugi::xml_node level : root.children()) {
    if (level.type() != pugi::node_element) {
      result.error = where.At("/Messages", level, "expected only elements, found " + Describe(level));
      return result;
    }
    const std::string levelPath = ChildPath("/Messages", level, ++levelIndex);
    int id = 0;
    if (!ReadId(level, levelPath, where, id, result.error)) return result;
    // The skip comes after ReadId, so a repeated level still needs a valid id, but its entries are
    // neither read nor checked. Its index has been counted, so later paths still match the
    // document.
    if (texts.count(id)) continue;  // a repeated level: the first one's texts stand

    std::map<std::string, std::string> entries;
    int entryIndex = 0;
    for (pugi::xml_node entry : level.children()) {
      if (entry.type() != pugi::node_element) {
        result.error = where.At(levelPath, entry, "expected only entry elements, found " + Describe(entry));
        return result;
      }
      const std::string entryPath = ChildPath(levelPath, entry, ++entryIndex);
      // A missing column attribute reads as an empty string in pugixml, so the entry is kept with
      // empty text rather than refused. emplace does not overwrite, and a false second value
      // reveals a repeated name.
      auto [it, added] = entries.emplace(entry.name(), entry.attribute(columnName.c_str()).value());
      if (!added) {
        result.error = where.At(entryPath, entry,
                                std::string("entry \"") + entry.name() + "\" appears twice in level " + std::to_string(id));
        return result;
      }
    }
    texts.emplace(id, std::move(entries));
  }
  result.texts = std::move(texts);
  return result;
}

// Stricter than ParseLevelTexts about repeats: a second title with the same id refuses the whole
// table. A title without a name attribute is stored as empty text.
TitlesResult ParseTitles(std::string_view xml, std::string_view file) {
  TitlesResult result;
  const Where where(xml, file);
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!LoadRoot(doc, xml, where, root, result.error)) return result;

  Titles titles;
  int index = 0;
  for (pugi::xml_node title : root.children()) {
    if (title.type() != pugi::node_element) {
      result.error = where.At("/Messages", title, "expected only elements, found " + Describe(title));
      return result;
    }
    const std::string path = ChildPath("/Messages", title, ++index);
    int id = 0;
    if (!ReadId(title, path, where, id, result.error)) return result;
    if (!titles.emplace(id, title.attribute("name").value()).second) {
      result.error = where.At(path, title, "title id " + std::to_string(id) + " appears twice");
      return result;
    }
  }
  result.titles = std::move(titles);
  return result;
}

// None of the checks depends on the column: whether a table is accepted is the same for every
// language, and only the stored texts differ. LoadUiTexts relies on this when it parses the same
// text twice.
UiTextsResult ParseUiTexts(std::string_view xml, std::string_view file, std::string_view column) {
  UiTextsResult result;
  const Where where(xml, file);
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!LoadRoot(doc, xml, where, root, result.error)) return result;

  const std::string columnName(column);
  UiTexts texts;
  int index = 0;
  for (pugi::xml_node entry : root.children()) {
    if (entry.type() != pugi::node_element) {
      result.error = where.At("/Messages", entry, "expected only elements, found " + Describe(entry));
      return result;
    }
    const std::string path = ChildPath("/Messages", entry, ++index);
    const std::string key = entry.attribute("key").value();
    if (key.empty()) {
      result.error = where.At(path, entry, "expected a non-empty attribute \"key\"");
      return result;
    }
    if (!texts.emplace(key, entry.attribute(columnName.c_str()).value()).second) {
      result.error = where.At(path, entry, "key \"" + key + "\" appears twice");
      return result;
    }
  }
  result.texts = std::move(texts);
  return result;
}

std::filesystem::path TextResourceFile(std::string_view name) {
  const std::filesystem::path root = RootOverride().empty() ? engine::ContentLibrary::DefaultRoot() : RootOverride();
  // The name may contain a folder, as in "Xml/XmlData"; the extension is appended to the text
  // before the path is joined.
  return root / (std::string(name) + ".xml");
}

void SetTextResourceRoot(std::filesystem::path root) { RootOverride() = std::move(root); }

// On failure text is left as it was, and on success error is left as it was, so a caller that
// reuses its error string must clear it first.
bool ReadTextResource(std::string_view name, std::string& text, std::string& error) {
  const std::filesystem::path file = TextResourceFile(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the text table \"" + std::string(name) + "\"";
    return false;
  }
  std::ostringstream buffer;
  // An empty file still counts as read and gives empty text; LoadRoot then refuses it for having
  // no document element.
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace game
