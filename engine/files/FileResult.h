#pragma once
// The outcome of a file operation: a value, or an error text that names the path and says what
// went wrong, ready to print. Start-up code prints the error and exits; nothing here throws.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

template <typename T>
class FileResult {
 public:
  static FileResult Ok(T value) { return FileResult(std::move(value)); }
  static FileResult Fail(std::string error) {
    FileResult result;
    result._error = error.empty() ? std::string("unknown file error") : std::move(error);
    return result;
  }

  bool ok() const { return _value.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only valid when ok().
  const T& value() const& { return *_value; }
  T& value() & { return *_value; }
  T&& value() && { return std::move(*_value); }
  const T* operator->() const { return &*_value; }
  // Empty when ok().
  const std::string& error() const { return _error; }

 private:
  FileResult() = default;
  explicit FileResult(T value) : _value(std::move(value)) {}
  std::optional<T> _value;
  std::string _error;
};

using FileStatus = FileResult<std::monostate>;
inline FileStatus FileOk() { return FileStatus::Ok(std::monostate{}); }

}  // namespace engine
