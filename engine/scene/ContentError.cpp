/*
 * Joins file, JSON path and message into one line, leaving out an empty path, and lists errors
 * line by line.
 */
#include "engine/scene/ContentError.h"

namespace engine {

std::string ContentError::ToString() const {
  std::string out = file;
  if (!path.empty()) out += ": " + path;
  out += ": " + message;
  return out;
}

std::string FormatErrors(const ContentErrors& errors) {
  std::string out;
  for (const ContentError& e : errors) out += e.ToString() + "\n";
  return out;
}

}  // namespace engine
