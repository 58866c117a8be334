#pragma once
// A problem found in a content file: which file, where inside it (a JSON pointer such as
// "/objects/3/components/1/fields/speed") and what was expected.

#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;     // as given to the loader, e.g. "content/scenes/main.json"
  std::string path;     // JSON pointer inside the file; empty for the whole file
  std::string message;  // what was wrong and what was expected

  // "content/scenes/main.json: /objects/3/components/1/fields/speed: expected a number, got a string"
  std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

// One line per error.
std::string FormatErrors(const ContentErrors& errors);

}  // namespace engine
