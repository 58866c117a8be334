/*
 * Builds the JSON pointers that locate load errors and records each error with its file, pointer
 * and message. The pointer comes from the keys and indices of the scopes open at that moment.
 */
#include "engine/scene/LoadContext.h"

namespace engine {

namespace {
// JSON pointer escaping: "~" -> "~0", "/" -> "~1".
void AppendToken(std::string& out, std::string_view token) {
  // Each token brings its own leading slash, so the key "a/b" becomes "/a~1b" and the top stays
  // "".
  out += '/';
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
}
}  // namespace

std::string LoadContext::JsonPath() const {
  std::string out;
  for (const std::string& token : _path) AppendToken(out, token);
  return out;
}

bool LoadContext::Error(std::string message) {
  _errors.push_back({_file, JsonPath(), std::move(message)});
  return false;
}

bool LoadContext::ErrorAt(std::string_view child, std::string message) {
  std::string path = JsonPath();
  AppendToken(path, child);
  _errors.push_back({_file, std::move(path), std::move(message)});
  return false;
}

bool LoadContext::ErrorAtPath(const std::string& path, std::string_view child, std::string message) {
  // path is a finished pointer and must not be escaped again.
  std::string at = path;
  if (!child.empty()) at += "/" + std::string(child);
  _errors.push_back({_file, std::move(at), std::move(message)});
  return false;
}

}  // namespace engine
